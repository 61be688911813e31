/*
 * Runs a session bus, and on request a keyring, as child processes around one temporary folder,
 * which is their home, their runtime directory and the place of the bus socket. The constructor
 * returns once the bus has spoken, and startKeyring() builds on that bus. start() gives the same
 * environment to both daemons and to the queries of hasService().
 */
#include "tests/support/PrivateDesktop.h"

#include "tests/support/Spawn.h"
#include "tests/support/Testing.h"

#include <QFile>

#include <stdexcept>

namespace parlobox {

namespace {

constexpr char BUS_CONFIGURATION[] = R"(<busconfig>
  <type>session</type>
  <listen>%1</listen>
  <policy context="default"><allow send_destination="*"/><allow receive_sender="*"/><allow own="*"/></policy>
</busconfig>)";

} // namespace

PrivateDesktop::PrivateDesktop() {
    QFile configuration(m_home.filePath("bus.conf"));
    if (!configuration.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the bus configuration");
    configuration.write(QString(BUS_CONFIGURATION).arg(busAddress()).toUtf8());
    configuration.close();
    start(m_bus, "dbus-daemon", {"--nofork", "--print-address", "--config-file", configuration.fileName()});
    // The printed address only signals that the bus is up; busAddress() knew it beforehand.
    if (!m_bus.waitForReadyRead())
        throw std::runtime_error("dbus-daemon did not start: " + m_bus.readAllStandardError().toStdString());
}

PrivateDesktop::~PrivateDesktop() {
    for (QProcess* process : {&m_keyring, &m_bus}) {
        process->kill();
        process->waitForFinished();
    }
}

void PrivateDesktop::startKeyring() {
    start(m_keyring, "gnome-keyring-daemon", {"--foreground", "--unlock", "--components=secrets"});
    m_keyring.write("keyring password");
    // The daemon reads the password up to the end of its input, so the channel has to be closed.
    m_keyring.closeWriteChannel();
    if (!waitUntil([this] { return hasService("org.freedesktop.secrets"); }))
        throw std::runtime_error("gnome-keyring did not start: " + m_keyring.readAllStandardError().toStdString());
}

void PrivateDesktop::start(QProcess& process, const QString& program, const QStringList& arguments) const {
    // This starts out empty, so the real session's bus address and settings do not reach the
    // child.
    QProcessEnvironment environment;
    environment.insert("HOME", home());
    environment.insert("XDG_RUNTIME_DIR", home());
    environment.insert("DBUS_SESSION_BUS_ADDRESS", busAddress());
    process.setProcessEnvironment(environment);
    startApart(process, program, arguments);
}

bool PrivateDesktop::hasService(const QString& name) const {
    QProcess query;
    start(query, "dbus-send",
          {"--session", "--print-reply", "--dest=org.freedesktop.DBus", "/", "org.freedesktop.DBus.GetNameOwner",
           "string:" + name});
    // Asking for the owner of a name that nobody holds is an error, which dbus-send reports by a
    // nonzero exit code.
    return query.waitForFinished() && query.exitCode() == 0;
}

} // namespace parlobox
