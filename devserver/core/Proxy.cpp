#include "devserver/core/Proxy.h"

#include "devserver/core/Service.h"

#include <QRegularExpression>
#include <QXmlStreamWriter>

namespace parlobox::devserver {

namespace {

/// XML cannot carry these characters, even escaped, and one of them would spoil the whole reply.
QString xmlText(const Value& value) {
    static const QRegularExpression ILLEGAL(R"([\x00-\x08\x0B\x0C\x0E-\x1F\x{FFFE}\x{FFFF}])");
    return value.toString().remove(ILLEGAL);
}

void writeElement(QXmlStreamWriter& xml, const QString& name, const Value& value) {
    if (value.isList()) {
        for (const Value& item : value.items())
            writeElement(xml, name, item);
    } else if (value.isObject()) {
        xml.writeStartElement(name);
        for (const auto& [childName, child] : value.object())
            writeElement(xml, childName, child);
        xml.writeEndElement();
    } else if (name.startsWith('@')) {
        xml.writeAttribute(name.mid(1), xmlText(value));
    } else {
        xml.writeTextElement(name, xmlText(value));
    }
}

void record(Journal& journal, const QString& action, const Form& form) {
    journal.add({.kind = Journal::Kind::Action, .name = action, .userID = form.value("userID"), .form = form});
}

} // namespace

Response xmlReply(const Object& children) {
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.writeStartDocument();
    writeElement(xml, "root", children);
    xml.writeEndDocument();
    return Response::bytes(body, "text/xml; charset=utf-8");
}

QString ProxyCall::text(const QString& name) const {
    return isEncodedTwice ? QString::fromUtf8(QByteArray::fromPercentEncoding(value(name).toUtf8())) : value(name);
}

QString ProxyCall::translated(const QString& english, const QString& chinese) const {
    return value("lang").startsWith("zh") ? chinese : english;
}

Object ProxyCall::success(const Object& children) {
    return merged({{"result", "Success"}, {"resultInfo", ""}}, children);
}

Object ProxyCall::refusal(const QString& english, const QString& chinese) const {
    return {{"result", "Fail"}, {"resultInfo", translated(english, chinese)}};
}

Object ProxyCall::wrongPassword() const {
    return refusal("The account or the password is wrong.", "账号或密码错误。");
}

void Proxy::on(const QString& action, Right right, Handler handler) {
    m_routes.insert(action, {right, false, std::move(handler)});
}

void Proxy::onRoom(const QString& action, Right right, Handler handler) {
    m_routes.insert(action, {right, true, std::move(handler)});
}

Response Proxy::answer(const Request& request) const {
    const QString actionName = m_service.settings.config["actionName"].toString();
    const QString action = request.form.value(actionName.isEmpty() ? "action" : actionName);
    record(m_service.journal, action, request.form);

    ProxyCall call{.form = request.form,
                   .room = m_service.rooms.find(request.form.value("roomID")),
                   .isEncodedTwice = m_service.settings.encodeChinese};
    if (!m_routes.contains(action))
        return xmlReply(call.refusal("The server does not know this request.", "服务器无法识别此请求。"));
    return xmlReply(run(m_routes[action], call));
}

Object Proxy::run(const Route& route, ProxyCall& call) const {
    if (route.needsRoom && !call.room)
        return call.refusal("There is no room with this number.", "该房间号不存在。");
    if (route.right == Right::Anyone)
        return route.handler(call);

    const Account* account = m_service.accounts.authenticate(call.text("account"), call.value("password"));
    if (!account)
        return call.wrongPassword();
    call.user = call.room ? call.room->userFor(*account) : account->user;
    if (rightOf(call.user) < route.right)
        return call.refusal("You are not allowed to do this.", "您没有执行此操作的权限。");
    return route.handler(call);
}

Response Servlet::answer(const Request& request) const {
    const QString action = request.form.value("action");
    record(m_service.journal, action, request.form);
    const Handler handler = m_handlers.value(action);
    return handler ? handler(request) : Response::error(404);
}

} // namespace parlobox::devserver
