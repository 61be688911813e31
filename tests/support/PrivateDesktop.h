#pragma once

#include <QProcess>
#include <QTemporaryDir>

namespace parlobox {

/// A session bus of its own with a fresh home folder. It starts no service unasked. Failures throw.
class PrivateDesktop {
public:
    PrivateDesktop();
    ~PrivateDesktop();

    /// The value for DBUS_SESSION_BUS_ADDRESS.
    QString busAddress() const { return "unix:path=" + m_home.filePath("bus"); }
    QString home() const { return m_home.path(); }

    /// Starts an unlocked gnome-keyring, and returns once it is on the bus.
    void startKeyring();

private:
    void start(QProcess& process, const QString& program, const QStringList& arguments) const;
    bool hasService(const QString& name) const;

    QTemporaryDir m_home;
    QProcess m_bus;
    QProcess m_keyring;
};

} // namespace parlobox
