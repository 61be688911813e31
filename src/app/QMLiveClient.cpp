/*
 * Assembles the client from the machine's clock, random source, media and keychain, connects its
 * quit and browser requests to the desktop, then starts the session and shows the window.
 */
#include "app/QMLiveClient.h"

#include "app/CommandLine.h"
#include "client/core/Core.h"
#include "client/session/Environment.h"
#include "client/session/Session.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

namespace parlobox {

namespace {

// Needs a running QGuiApplication. Without a screen, the resolution and the available area keep
// their defaults.
DeviceFacts thisDesktop() {
    DeviceFacts facts;
    facts.os = "Linux " + QSysInfo::kernelVersion();
    // A new window opens on the primary screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        facts.dpi = screen->logicalDotsPerInch();
        facts.available = screen->availableGeometry();
    }
    return facts;
}

} // namespace

// Members are initialised in the order of the header, so the clock, media and keychain exist
// before the client that is built on them.
QMLiveClient::QMLiveClient(const CommandLine& commandLine)
    : m_media(commandLine.media),
      m_client({.clock = m_clock,
                .networkClock = m_clock,
                .random = m_random,
                .media = m_media,
                .keychain = m_keychain,
                .appFolder = commandLine.appFolder,
                .storeFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                .device = thisDesktop()}),
      m_uiMain(m_client) {
    Session& session = m_client.session;
    // Queued, because exit does nothing while no event loop runs: a request made during this
    // constructor is kept until exec starts.
    QObject::connect(&session.exit, &Exit::quitRequested, qApp, [] { QCoreApplication::exit(); }, Qt::QueuedConnection);
    QObject::connect(&m_client.core.notices, &Notices::openInBrowser, &QDesktopServices::openUrl);

    session.doInvokeEvent(commandLine.launchText);
    session.startup.start();
    m_uiMain.show();
}

} // namespace parlobox
