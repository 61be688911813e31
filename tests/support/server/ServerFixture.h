#pragma once

#include "devserver/DevServer.h"
#include "platform/http/Http.h"
#include "platform/net/NetConnection.h"
#include "tests/support/ManualClock.h"
#include "tests/support/Testing.h"

#include <list>

namespace parlobox::devserver {

/// A bare chat connection that keeps what it is sent.
struct WireClient {
    explicit WireClient(Clock& clock);

    /// Returns once the server has dealt with the message, and all that it sent us until then has arrived.
    void send(const Object& message);
    /// Returns once all that the server has sent us so far has arrived, or the connection has ended.
    void sync();

    /// These three sync() first.
    List all(const QString& type);
    /// Undefined when there is none.
    Value last(const QString& type);
    /// The types of the messages since the last call.
    QStringList takeTypes();

    NetConnection connection;
    /// The first status: Success, or Rejected with the reason in `application`.
    Value status;
    List messages;
};

/// The development server, tried over the wire without the real client.
class ServerFixture : public testing::Test {
protected:
    ServerFixture();

    /// The record that a fresh login of this account would connect with.
    Object loginOf(const QString& account);
    /// Returns when the server has accepted or rejected the connection.
    WireClient& connect(const Object& user, const QString& roomID = "101");
    WireClient& join(const QString& account, const QString& roomID = "101");
    QString idOf(const QString& account) const { return server.account(account).id(); }

    HttpReply fetch(HttpRequest request);
    /// The reply's `root`: an element with children is an object, any other a text, and a repeated one a list.
    Value proxy(const QString& action, const Form& form = {});
    /// The same with the credentials of an account.
    Value proxyAs(const QString& account, const QString& action, const Form& form = {});

    ManualClock clock;
    DevServer server{clock};
    Http http{clock};

private:
    std::list<WireClient> m_clients;
    int m_loginCount = 0;
};

} // namespace parlobox::devserver
