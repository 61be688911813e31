#pragma once

#include "client/remoting/AsyncToken.h"
#include "platform/net/NetConnection.h"

#include <list>

namespace parlobox {

struct Core;

/// Hears the answers to one operation of a service.
class Method : public QObject {
    Q_OBJECT

public:
    explicit Method(QString name) : name(std::move(name)) {}

    QString name;
    List arguments;

signals:
    void result(const parlobox::ResultEvent& event);
    void fault(const parlobox::FaultEvent& event);
};

/// Any operation of a media server's application, called over one AMF0 connection.
class RemoteObjectFMS : public QObject {
    Q_OBJECT

public:
    explicit RemoteObjectFMS(Core& core);

    QString source;
    bool showBusyCursor = false;
    std::list<Method> methods;

    /// Opens the connection to `source` on first use. Later it opens it again only if it is down and `url` is given.
    NetConnection& gatewayConnection(const QString& url = {}, const Value& connectArgument = nullptr);
    QString uri() { return gatewayConnection().uri(); }
    /// The server gets `args` as one list.
    void connect(const QString& url, const List& args = {});
    AsyncTokenPtr call(const QString& operation, const List& args = {});

    /// Lets the server call `name`; it can call nothing else.
    void addClientMethod(const QString& name, NetConnection::Method method);

    Value getProperty(const QString& name) const { return m_properties[name]; }
    void setProperty(const QString& name, const Value& value);

signals:
    void netStatus(const parlobox::Value& info);
    void result(const parlobox::ResultEvent& event);
    void fault(const parlobox::FaultEvent& event);

private:
    void onResult(const ResultEvent& event);
    void onFault(const AsyncTokenPtr& token, const Value& info);
    Method* methodOf(const AsyncToken& token);
    void showBusy();

    Core& m_core;
    NetConnection m_connection;
    bool m_wasOpened = false;
    Object m_properties;
    std::shared_ptr<void> m_busy;
};

} // namespace parlobox
