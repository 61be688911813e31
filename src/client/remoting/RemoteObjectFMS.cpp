/*
 * Sends operations over one lazily opened connection and hands each answer on. An answer goes
 * first to the responders hung on the call's token, then out through the service's own signal,
 * then to the Method whose name equals the operation. One busy handle serves all calls, so any
 * answer or connection status drops it.
 */
#include "client/remoting/RemoteObjectFMS.h"

#include "client/core/Core.h"

namespace parlobox {

RemoteObjectFMS::RemoteObjectFMS(Core& core) : m_core(core), m_connection(core.networkClock, ObjectEncoding::Amf0) {
    QObject::connect(&m_connection, &NetConnection::netStatus, this, [this](const Value& info) {
        m_busy.reset();
        emit netStatus(info);
    });
}

NetConnection& RemoteObjectFMS::gatewayConnection(const QString& url, const Value& connectArgument) {
    if (!url.isEmpty())
        source = url;
    // The flag is set by the test itself, so a call without a url dials only once and afterwards
    // uses the connection in whatever state it is. An attempt still under way is not yet
    // connected, so a url given then dials again.
    if (!std::exchange(m_wasOpened, true) || (!url.isEmpty() && !m_connection.connected()))
        m_connection.connect(source, {connectArgument});
    return m_connection;
}

void RemoteObjectFMS::connect(const QString& url, const List& args) {
    if (gatewayConnection(url, args).connecting())
        showBusy();
}

// Both callbacks share the token, so responders that the caller adds after this returns are still
// found when the answer comes.
AsyncTokenPtr RemoteObjectFMS::call(const QString& operation, const List& args) {
    const auto token = std::make_shared<AsyncToken>(AsyncToken{operation});
    NetConnection& connection = gatewayConnection();
    if (connection.connected() || connection.connecting())
        showBusy();
    connection.call(operation, args,
                    {.result = [this, token](const Value& value) { onResult({value, token}); },
                     .status = [this, token](const Value& info) { onFault(token, info); }});
    return token;
}

void RemoteObjectFMS::addClientMethod(const QString& name, NetConnection::Method method) {
    m_connection.addMethod(name, std::move(method));
}

void RemoteObjectFMS::setProperty(const QString& name, const Value& value) {
    if (name != u"destination")
        m_properties.set(name, value);
}

void RemoteObjectFMS::onResult(const ResultEvent& event) {
    m_busy.reset();
    // Taking the list out first means that each responder runs at most once, and that one which
    // adds to the token cannot upset the loop.
    for (const auto& responder : std::exchange(event.token->responders, {}))
        if (responder.result)
            responder.result(event);
    emit result(event);
    if (Method* method = methodOf(*event.token))
        emit method->result(event);
}

void RemoteObjectFMS::onFault(const AsyncTokenPtr& token, const Value& info) {
    m_busy.reset();
    token->body = "fault";
    // An info with level "error" and no code gives the code "unknown fault" and the string "level:
    // error".
    const FaultEvent event{.faultCode = info["code"].isAbsent() ? "unknown fault" : info["code"].toString(),
                           .faultString = info["level"].isAbsent() ? "" : "level: " + info["level"].toString(),
                           .faultDetail = info["description"].toString(),
                           .token = token};
    for (const auto& responder : std::exchange(token->responders, {}))
        if (responder.fault)
            responder.fault(event);
    emit fault(event);
    if (Method* method = methodOf(*token))
        emit method->fault(event);
}

// The first of several methods with the same name wins; null means that nobody declared the
// operation.
Method* RemoteObjectFMS::methodOf(const AsyncToken& token) {
    const auto found = std::ranges::find(methods, token.operation, &Method::name);
    return found == methods.end() ? nullptr : &*found;
}

void RemoteObjectFMS::showBusy() {
    if (showBusyCursor)
        m_busy = m_core.proxy.showBusy();
}

} // namespace parlobox
