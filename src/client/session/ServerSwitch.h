#pragma once

#include "platform/system/Observable.h"

#include <QObject>

#include <memory>

namespace parlobox {

struct Core;

/// Moves the client to another deployment by loading that server's configuration. A failure keeps the old one.
/// It belongs to the login screen: once an entry is under way, a switch neither starts nor completes.
class ServerSwitch : public QObject {
    Q_OBJECT

public:
    ServerSwitch(Core& core, const Observable<bool>& entering);

    /// The server window's OK button; "" is the built-in server.
    void editServer(const QString& server);
    void getWebConfigUrl(QString server);

signals:
    void switched();
    /// The server window may close.
    void finished();
    void failed();

private:
    void reload(const QString& server, const QString& url);
    void fail();

    Core& m_core;
    const Observable<bool>& m_entering;
    std::unique_ptr<QObject> m_request;
};

} // namespace parlobox
