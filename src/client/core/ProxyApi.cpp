/*
 * Turns an action into a form request and the XML answer into an outcome. A call gathers language,
 * identity and parameters, then hands the form to httpLoader, which adds a random number and, on
 * request, the busy indicator. Replies to call pass through ProxyReply::read before the handler
 * sees them, while a direct user of httpLoader gets the raw reply.
 */
#include "client/core/ProxyApi.h"

#include "client/core/Lang.h"
#include "client/core/Notices.h"
#include "client/core/QmliveModelLocator.h"
#include "client/core/StringUtil.h"
#include "platform/system/Random.h"

namespace parlobox {

namespace {

// Cuts the document out of whatever surrounds it, from the XML declaration to the first closing
// root tag after it. Without a declaration the cut starts at the first byte; without the closing
// tag the result is empty.
QByteArray replaceXmlData(const QByteArray& body) {
    const QByteArray end = "</root>";
    const auto from = std::max<qsizetype>(body.indexOf("<?xml version="), 0);
    const auto to = body.indexOf(end, from);
    return to < 0 ? QByteArray() : body.sliced(from, to + end.size() - from);
}

} // namespace

ProxyReply ProxyReply::read(const HttpReply& reply) {
    if (!reply.ok)
        return {Outcome::TransportFailure};
    const auto root = XmlElement::parse(replaceXmlData(reply.body));
    if (!root)
        return {Outcome::Unreadable};
    // Anything but exactly "Success" counts as refused. The parsed root goes along in both cases,
    // so the handler can read the details of a refusal too.
    return {root->text("result") == u"Success" ? Outcome::Success : Outcome::Refused, *root};
}

void ProxyApi::call(const ProxyCall& call, QObject* owner, Handler onReply) {
    Form form{{m_model.config.actionName, call.action}, {"lang", m_lang.current()}};
    if (call.asUser) {
        const User& self = m_model.self();
        form.merge({{"userID", self.id()}, {"account", encodeChinese(self.account())}, {"password", self.password()}});
    }
    form.merge(call.params);
    if (call.action != u"appData")
        form.set("userParameter", encodeChinese(m_model.launch.userParameter));

    // Stays empty when the caller gave no handler. Wrapping an empty one would make onDone look
    // set, and the reply would then call an empty function.
    HttpHandler onDone;
    if (onReply)
        onDone = [onReply = std::move(onReply)](const HttpReply& reply) { onReply(ProxyReply::read(reply)); };
    httpLoader(m_model.config.httpUrl, form, owner, onDone, call.method, call.busyCursor);
}

void ProxyApi::httpSaveChatProxy(const Value& message, QObject* owner) {
    const Room& room = m_model.room();
    if (room.saveChatFlag() == 0)
        return;
    Form params{{"roomID", room.id()}};
    // Names and the content are free texts; ids and types go as they are.
    for (const QString name : {"sendUserID", "sendUserName", "sendUserType", "acceptUserID", "acceptUserName",
                               "acceptUserType", "content"}) {
        const QString value = message[name].toString();
        const bool isFreeText = name.endsWith(u"Name") || name == u"content";
        params.set(name, isFreeText ? encodeChinese(value) : value);
    }
    // No handler is passed, so the outcome of saving is not reported and no busy indicator
    // appears.
    call({"saveChat", params}, owner);
}

void ProxyApi::httpLoader(const QString& url, Form params, QObject* owner, HttpHandler onDone, HttpMethod method,
                          bool busyCursor) {
    if (busyCursor && onDone) {
        // The closure holds the token for as long as the request is pending. It lets go before
        // calling onDone, so the indicator is already off when the handler runs, unless another
        // request still holds the token.
        onDone = [busy = showBusy(), onDone](const HttpReply& reply) mutable {
            busy.reset();
            onDone(reply);
        };
    }
    // A fresh random number goes into each form, so two otherwise equal requests still differ.
    m_http.send({.url = url, .method = method, .form = params.set("rnd", rnd())}, owner, std::move(onDone));
}

QString ProxyApi::encodeChinese(const QString& text) const {
    return m_model.config.encodeChineseFlag == u"true" ? encodeUriComponent(text) : text;
}

QString ProxyApi::rnd() {
    return numberToText(m_random.fraction());
}

std::shared_ptr<void> ProxyApi::showBusy() {
    // Overlapping requests share one token: the first turns the indicator on, a second just joins,
    // and the indicator goes off when the last of them lets go.
    if (auto token = m_busy.lock())
        return token;
    emit m_notices.busyChanged(true);
    // A request that dies with its owner never reports, so the indicator follows the token instead.
    const std::shared_ptr<void> token(this, [notices = QPointer(&m_notices)](void*) {
        // The token may outlive the notices, in which case the QPointer is null and nothing is
        // emitted.
        if (notices)
            emit notices->busyChanged(false);
    });
    // m_busy only observes the token. If it owned it, the count would not reach zero and the
    // indicator would stay on.
    m_busy = token;
    return token;
}

} // namespace parlobox
