// The way into a room: application data, the version file, login, room data, the room password and the queue.

#include "devserver/core/Service.h"

#include <QSet>
#include <QUrl>

#include <map>
#include <memory>

namespace parlobox::devserver {

namespace {

constexpr qsizetype MAX_VISITOR_NAME = 40;

/// Visitor accounts last while their visitor is in a room, and Settings::visitorGrace after, so that a reconnect or a
/// change of room finds them. Anybody may log in as a visitor, so there are never more than Settings::maxVisitors.
class Visitors {
public:
    explicit Visitors(Service& service) : m_service(service), m_sweep(service.clock) {}

    /// Null while every visitor account is in a room.
    const Account* add(const QString& name);

private:
    struct Visitor {
        QString id;
        /// When he was last seen in a room, or logged in.
        Milliseconds lastPresent{};
    };

    /// Forgets those who have been in no room for longer than the grace, and, when `makeRoom` is set and the others
    /// are as many as may be, the one who has been out of every room the longest. False when all are in rooms.
    bool forgetAbsent(bool makeRoom);
    void forget(const QString& account);

    Service& m_service;
    /// By account.
    std::map<QString, Visitor> m_visitors;
    Timer m_sweep;
};

const Account* Visitors::add(const QString& name) {
    const bool isFull = int(m_visitors.size()) >= m_service.settings.maxVisitors;
    if (isFull && !forgetAbsent(true))
        return nullptr;
    const Account& account = m_service.accounts.addVisitor(name);
    m_visitors[account.user["account"].toString()] = {account.id(), m_service.clock.elapsed()};
    const Milliseconds grace = m_service.settings.visitorGrace;
    m_sweep.start(std::max<Milliseconds>(grace / 4, 1s), [this] { forgetAbsent(false); });
    return &account;
}

bool Visitors::forgetAbsent(bool makeRoom) {
    QSet<QString> present;
    for (Room& room : m_service.rooms)
        for (const Member& member : room.members())
            present.insert(member.id());
    const Milliseconds now = m_service.clock.elapsed();
    QStringList gone;
    const std::pair<const QString, Visitor>* longestOut = nullptr;
    for (auto& entry : m_visitors) {
        Visitor& visitor = entry.second;
        if (present.contains(visitor.id))
            visitor.lastPresent = now;
        else if (now - visitor.lastPresent > m_service.settings.visitorGrace)
            gone << entry.first;
        else if (!longestOut || visitor.lastPresent < longestOut->second.lastPresent)
            longestOut = &entry;
    }
    if (makeRoom && gone.isEmpty() && longestOut)
        gone << longestOut->first;
    for (const QString& account : gone)
        forget(account);
    if (m_visitors.empty())
        m_sweep.stop();
    return !makeRoom || !gone.isEmpty();
}

void Visitors::forget(const QString& account) {
    m_visitors.erase(account);
    m_service.accounts.remove(account);
    for (Room& room : m_service.rooms)
        room.forgetRights(account);
}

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

Object loginVisitor(Visitors& visitors, const ProxyCall& call) {
    if (call.room->record["visitor"] == 0)
        return call.refusal("This room is for members only.", "该房间仅限会员进入。");
    const Account* account = visitors.add(call.text("account").simplified().left(MAX_VISITOR_NAME));
    if (!account)
        return call.refusal("There are too many visitors at the moment. Please try again later.",
                            "当前访客过多，请稍后再试。");
    return loggedIn(call, *account, account->password);
}

Object login(Service& service, Visitors& visitors, const ProxyCall& call) {
    if (call.value("visitorFlag") == "1")
        return loginVisitor(visitors, call);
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
    auto visitors = std::make_shared<Visitors>(service);
    proxy.onRoom("login", Right::Anyone,
                 [&service, visitors](const ProxyCall& call) { return login(service, *visitors, call); });
    proxy.onRoom("roomInfo", Right::Anyone, [&](const ProxyCall& call) { return roomInfo(service, call); });
    proxy.onRoom("checkRoomPassword", Right::Anyone, checkRoomPassword);
    // Nothing ever asks for these reports again, so the journal is all the archive they need.
    proxy.onRoom("onlineTime", Right::User, [](const ProxyCall&) { return ProxyCall::success(); });
    proxy.onRoom("saveChat", Right::Anyone, [](const ProxyCall&) { return ProxyCall::success(); });

    service.servlet.on("queueCnt", [&](const Request&) { return Response::text(service.settings.queueReply); });
    service.http.route("/version.xml", [&](const Request&) { return versionFile(service); });
}

} // namespace parlobox::devserver
