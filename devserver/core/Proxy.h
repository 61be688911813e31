#pragma once

#include "devserver/core/Rights.h"
#include "devserver/http/Request.h"
#include "devserver/http/Response.h"

#include <QHash>

#include <functional>

namespace parlobox::devserver {

class Room;
struct Service;

/// A `root` element with these children. An object becomes an element with children, and a list one element for each
/// item, all under the list's name. A name that begins with "@" is an attribute.
Response xmlReply(const Object& children);

/// One request to the proxy API. A handler returns success() or refusal().
struct ProxyCall {
    const Form& form;
    /// The room that `roomID` names; never null in a handler that was registered with onRoom().
    Room* room = nullptr;
    /// The caller's record, with its role in that room; empty for an action that anyone may call.
    Object user;
    bool isEncodedTwice = true;

    /// An id, number, flag, address or password.
    QString value(const QString& name) const { return form.value(name); }
    /// A free text, which the client has encoded once more.
    QString text(const QString& name) const;
    /// Whichever the caller reads.
    QString translated(const QString& english, const QString& chinese) const;

    static Object success(const Object& children = {});
    Object refusal(const QString& english, const QString& chinese) const;
    Object wrongPassword() const;
};

/// The proxy API: XML replies, chosen by the action parameter.
class Proxy {
public:
    using Handler = std::function<Object(const ProxyCall&)>;

    explicit Proxy(Service& service) : m_service(service) {}

    /// For any right but Right::Anyone, `account` and `password` are checked first.
    void on(const QString& action, Right right, Handler handler);
    /// As on(), but an unknown `roomID` is refused too.
    void onRoom(const QString& action, Right right, Handler handler);

    Response answer(const Request& request) const;

private:
    struct Route {
        Right right = Right::Anyone;
        bool needsRoom = false;
        Handler handler;
    };

    Object run(const Route& route, ProxyCall& call) const;

    Service& m_service;
    QHash<QString, Route> m_routes;
};

/// The servlet: replies of any kind, chosen by `action`.
class Servlet {
public:
    using Handler = std::function<Response(const Request&)>;

    explicit Servlet(Service& service) : m_service(service) {}

    void on(const QString& action, Handler handler) { m_handlers.emplace(action, std::move(handler)); }
    Response answer(const Request& request) const;

private:
    Service& m_service;
    QHash<QString, Handler> m_handlers;
};

} // namespace parlobox::devserver
