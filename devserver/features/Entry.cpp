// The way into a room: application data, the version file, login, room data, the room password and the queue.

#include "devserver/core/Service.h"

#include <QUrl>

namespace parlobox::devserver {

namespace {

constexpr qsizetype MAX_VISITOR_NAME = 40;

Object identity(const Object& user) {
    return pick(user, {"id", "account", "name", "sex", "headImg", "visitor", "virtual", "userType", "roomAdmin"});
}

QString portalPage(const Settings& settings) {
    if (settings.portalEnters.isEmpty())
        return "/portal.html";
    return "/portal.html?enter=" + QString::fromLatin1(QUrl::toPercentEncoding(settings.portalEnters));
}

Object appData(const Service& service) {
    return ProxyCall::success({{"encodeChineseFlag", service.settings.encodeChinese ? "true" : "false"},
                               {"showLangFlag", 1},
                               {"showVisitorFlag", 1},
                               {"upgradeIosFlag", service.settings.portal ? 0 : 1},
                               {"ieUrl", service.httpUrl(portalPage(service.settings))}});
}

Object loggedIn(const ProxyCall& call, const Account& account, const QString& password) {
    // The client keeps this password for its later calls.
    return ProxyCall::success({{"user", identity(call.room->userFor(account)).set("password", password)}});
}

Object loginVisitor(Service& service, const ProxyCall& call) {
    if (call.room->record["visitor"] == 0)
        return call.refusal("This room is for members only.", "该房间仅限会员进入。");
    const Account& account = service.accounts.addVisitor(call.text("account").simplified().left(MAX_VISITOR_NAME));
    return loggedIn(call, account, account.password);
}

Object login(Service& service, const ProxyCall& call) {
    if (call.value("visitorFlag") == "1")
        return loginVisitor(service, call);
    Accounts& accounts = service.accounts;
    if (const Account* account = accounts.authenticate(call.text("account"), call.value("password")))
        return loggedIn(call, *account, call.value("password"));
    if (const auto key = accounts.redeemLoginToken(call.text("account"), call.value("password")))
        return loggedIn(call, *accounts.find(call.text("account")), *key);
    return call.wrongPassword();
}

Object roomInfo(const Service& service, const ProxyCall& call) {
    const Room& room = *call.room;
    const Object entryRules{{"httpServlet", service.httpUrl("/servlet")}, {"roomPwd", room.password.isEmpty() ? 0 : 1}};
    Object reply{{"room", merged(merged(room.record, entryRules), room.settings)}};
    if (const Account* account = service.accounts.findByID(call.value("userID")))
        reply.set("user", pick(room.userFor(*account), {"id", "userType", "roomAdmin"}));
    return ProxyCall::success(reply);
}

Object checkRoomPassword(const ProxyCall& call) {
    if (!call.room->password.isEmpty() && call.value("roomPassword") != call.room->password)
        return call.refusal("The room password is wrong.", "房间密码错误。");
    return ProxyCall::success();
}

Response versionFile(const Service& service) {
    const Object release = merged(
        {{"upgrade", "false"}, {"version", VERSION}, {"latestVersion", ""}, {"upgradeVersion", ""}, {"remark", ""}},
        service.settings.version);
    return xmlReply({{"apk", release}, {"ipa", release}});
}

} // namespace

void addEntry(Service& service) {
    Proxy& proxy = service.proxy;
    proxy.on("appData", Right::Anyone, [&](const ProxyCall&) { return appData(service); });
    proxy.onRoom("login", Right::Anyone, [&](const ProxyCall& call) { return login(service, call); });
    proxy.onRoom("roomInfo", Right::Anyone, [&](const ProxyCall& call) { return roomInfo(service, call); });
    proxy.onRoom("checkRoomPassword", Right::Anyone, checkRoomPassword);
    // Nothing ever asks for these reports again, so the journal is all the archive they need.
    proxy.onRoom("onlineTime", Right::User, [](const ProxyCall&) { return ProxyCall::success(); });
    proxy.onRoom("saveChat", Right::Anyone, [](const ProxyCall&) { return ProxyCall::success(); });

    service.servlet.on("queueCnt", [&](const Request&) { return Response::text(service.settings.queueReply); });
    service.http.route("/version.xml", [&](const Request&) { return versionFile(service); });
}

} // namespace parlobox::devserver
