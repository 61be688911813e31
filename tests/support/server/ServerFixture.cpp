/*
 * Tries the development server through real chat connections and HTTP requests. A WireClient
 * stores what the server pushes to it, and its queries make a round trip first, so that they see
 * everything sent up to then. The fixture owns the clients, logs them in with account records, and
 * turns the proxy's XML replies into values that tests can compare.
 */
#include "tests/support/server/ServerFixture.h"

#include <QDomDocument>

#include <algorithm>
#include <iterator>

namespace parlobox::devserver {

namespace {

// Goes down the tree recursively, keeping text only where there are no child elements, and
// dropping attributes. For example <a><b>1</b><b>2</b><c>3</c></a> becomes an object whose b is
// the list 1, 2 and whose c is the text 3.
Value fromXml(const QDomElement& element) {
    if (element.firstChildElement().isNull())
        return element.text();
    std::map<QString, List> children;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        children[child.tagName()].push_back(fromXml(child));
    Object object;
    // The map has sorted the names, so the object's order is alphabetical and not the document's.
    // A list with a single entry can't be told from a plain value.
    for (const auto& [name, values] : children)
        object.append(name, values.size() == 1 ? values.front() : Value(values));
    return object;
}

} // namespace

WireClient::WireClient(Clock& clock) : connection(clock) {
    connection.addMethod("onRed5EventListener", [this](const List& args) {
        messages.push_back(argument(args, 0));
        return Value(Object());
    });
    // Later statuses, such as the one for a closed connection, don't replace the first, which is
    // the verdict that connect() waits for.
    QObject::connect(&connection, &NetConnection::netStatus, [this](const Value& info) {
        if (status.isUndefined())
            status = info;
    });
}

void WireClient::send(const Object& message) {
    connection.call(ChatApplication::messageMethod(), {message});
    sync();
}

void WireClient::sync() {
    // The server answers in order, even if only to say that it has no such method.
    const auto isAnswered = std::make_shared<bool>(false);
    connection.call("sync", {}, {.status = [isAnswered](const Value&) { *isAnswered = true; }});
    // A closed connection would never answer, so its end counts as well. This lets connect() sync
    // a client that was just rejected.
    EXPECT_TRUE(waitUntil([&] { return *isAnswered || !connection.connected(); }));
}

List WireClient::all(const QString& type) {
    sync();
    List selected;
    std::ranges::copy_if(messages, std::back_inserter(selected),
                         [&](const Value& message) { return message["red5Type"] == type; });
    return selected;
}

Value WireClient::last(const QString& type) {
    const List selected = all(type);
    return selected.empty() ? Value() : selected.back();
}

QStringList WireClient::takeTypes() {
    sync();
    QStringList types;
    // Empties the record, so all() and last() will then find newer messages only.
    for (const Value& message : std::exchange(messages, {}))
        types.append(message["red5Type"].toString());
    return types;
}

ServerFixture::ServerFixture() {
    EXPECT_EQ(server.error(), "");
}

Object ServerFixture::loginOf(const QString& account) {
    const Account& found = server.account(account);
    // The count gives each login a code of its own, "1" and then "2", even for the same account.
    return merged(found.user, {{"password", found.password}, {"uniqueCode", QString::number(++m_loginCount)}});
}

WireClient& ServerFixture::connect(const Object& user, const QString& roomID) {
    // Kept in a list, whose elements don't move: the handlers hold the client's address, and tests
    // hold the reference.
    WireClient& client = m_clients.emplace_back(clock);
    client.connection.connect(server.rtmpUrl("/chat/room_" + roomID), {user});
    EXPECT_TRUE(waitUntil([&] { return !client.status.isUndefined(); }));
    client.sync();
    return client;
}

// Unlike connect(), this fails the test on a rejection, and prints the status.
WireClient& ServerFixture::join(const QString& account, const QString& roomID) {
    WireClient& client = connect(loginOf(account), roomID);
    EXPECT_TRUE(client.connection.connected()) << qPrintable(describe(client.status));
    return client;
}

HttpReply ServerFixture::fetch(HttpRequest request) {
    QObject owner;
    std::optional<HttpReply> reply;
    http.send(std::move(request), &owner, [&](const HttpReply& result) { reply = result; });
    EXPECT_TRUE(waitUntil([&] { return reply.has_value(); }));
    // After a timeout the test has already failed, and the caller goes on with an empty reply.
    return reply.value_or(HttpReply());
}

Value ServerFixture::proxy(const QString& action, const Form& form) {
    QDomDocument reply;
    const Form defaults{{"action", action}, {"lang", "en_US"}, {"roomID", "101"}};
    // A reply that isn't XML fails the test here, and the value is then an empty text.
    EXPECT_TRUE(reply.setContent(fetch({.url = server.httpUrl("/proxy"), .form = Form(defaults).merge(form)}).body));
    return fromXml(reply.documentElement());
}

Value ServerFixture::proxyAs(const QString& account, const QString& action, const Form& form) {
    Form credentials{{"userID", idOf(account)}, {"account", account}, {"password", server.account(account).password}};
    return proxy(action, credentials.merge(form));
}

} // namespace parlobox::devserver
