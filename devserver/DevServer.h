#pragma once

#include "devserver/Options.h"
#include "devserver/core/Service.h"
#include "devserver/media/MediaServer.h"
#include "devserver/rendezvous/Rendezvous.h"

#include <QTemporaryDir>

#include <optional>

namespace parlobox::devserver {

/// A stand-in for the whole service side, for the demo and the tests. It is no production server.
class DevServer {
public:
    /// Listens at once, by default on free loopback ports. See error().
    explicit DevServer(Clock& clock, const Options& options = {});

    /// Why the server did not start; empty when it runs.
    const QString& error() const { return m_error; }

    Service& service() { return m_service; }
    Settings& settings() { return m_service.settings; }
    Journal& journal() { return m_service.journal; }
    MediaServer& media() { return m_media; }
    Rendezvous& rendezvous() { return m_rendezvous; }
    QString httpUrl(const QString& path = {}) const { return m_service.httpUrl(path); }
    QString rtmpUrl(const QString& path = {}) const { return m_service.rtmpUrl(path); }
    /// Holds the files that "/media/" serves, with ranges and the pace of Settings::mediaBytesPerSecond.
    QString mediaFolder() const { return m_service.dataDir + "/media"; }
    /// What a client's `rtmfpVideo` has to be.
    QString rtmfpUrl() const;

    /// These two throw std::out_of_range for what the seed does not hold.
    Room& room(const QString& id);
    const Account& account(const QString& name) const;

    /// The shipped configuration, with this server's addresses and Settings::config.
    QByteArray webConfig() const;
    /// Fills a folder for the client's --app-dir: webConfig() and the language files.
    bool writeAppDir(const QString& folder) const;

    /// Applies and sends a room message as the service itself. False for an unknown room or a message without a type.
    bool inject(const QString& roomID, const Object& message);
    /// End a user's connections without a notice, as a network failure would.
    void dropChat(const QString& userID);
    void dropVideo(const QString& userID);

    /// Goes down as a restarting server does: every connection ends and nothing new is taken. Rooms, accounts and
    /// files stay, as a server that keeps them on disk would find them again.
    void shutDown();
    /// Listens again on the ports of the first start; false if one of them is taken meanwhile.
    bool startAgain();

private:
    QString start(const Options& options);
    QString loadSeed(const QString& path);
    void addRoutes();
    Response tunnel(const Request& request);
    /// A route below /dev/, which only the person at this machine's keyboard may reach.
    void routeDev(const QString& pattern, HttpServer::Handler handler);
    bool isFromTheKeyboard(const Request& request) const;
    /// The HTTP ports under which clients reach this server.
    QList<quint16> ownPorts() const;
    Response injectFrom(const Request& request);
    Response listRooms();

    std::optional<QTemporaryDir> m_temporaryData;
    Service m_service;
    /// After the service, whose applications must outlive it.
    MediaServer m_media;
    Rendezvous m_rendezvous;
    QString m_error;
    Options m_listening;
};

} // namespace parlobox::devserver
