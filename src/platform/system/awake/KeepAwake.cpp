#include "platform/system/awake/KeepAwake.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace parlobox {

namespace {

/// A bare message, because QDBusInterface would first wait for the service to describe itself.
QDBusMessage screenSaverCall(const QString& method, const QVariantList& arguments) {
    const QString service = "org.freedesktop.ScreenSaver";
    QDBusMessage call = QDBusMessage::createMethodCall(service, "/org/freedesktop/ScreenSaver", service, method);
    call.setArguments(arguments);
    return call;
}

} // namespace

KeepAwake::KeepAwake(const QString& reason, const QDBusConnection& bus) : m_bus(bus) {
    const QDBusMessage inhibit = screenSaverCall("Inhibit", {QCoreApplication::applicationName(), reason});
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(inhibit), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        if (const QDBusPendingReply<uint> reply = *watcher; reply.isValid())
            m_cookie = reply.value();
    });
}

KeepAwake::~KeepAwake() {
    // A request that is still unanswered ends when the program leaves the bus.
    if (m_cookie)
        m_bus.send(screenSaverCall("UnInhibit", {*m_cookie}));
}

} // namespace parlobox
