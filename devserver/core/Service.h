#pragma once

#include "devserver/core/Accounts.h"
#include "devserver/core/ChatApplication.h"
#include "devserver/core/Journal.h"
#include "devserver/core/Proxy.h"
#include "devserver/core/Records.h"
#include "devserver/core/Room.h"
#include "devserver/core/Settings.h"
#include "devserver/core/Storage.h"
#include "devserver/core/VideoService.h"
#include "devserver/http/HttpServer.h"
#include "platform/system/Clock.h"

#include <functional>

namespace parlobox::devserver {

/// What the features of the server share. When they are made, the seed is loaded and the ports are known.
struct Service {
    explicit Service(Clock& clock) : clock(clock), http(clock) {}

    QString httpUrl(const QString& path) const {
        return QString("http://%1:%2").arg(host).arg(publicHttpPort ? publicHttpPort : http.port()) + path;
    }
    QString rtmpUrl(const QString& path) const { return QString("rtmp://%1:%2").arg(host).arg(rtmpPort) + path; }

    Clock& clock;
    /// The name under which clients reach the server.
    QString host;
    quint16 rtmpPort = 0;
    quint16 publicHttpPort = 0;
    /// Where uploads and generated files go; each feature takes a folder of its own below it.
    QString dataDir;

    Settings settings;
    /// A key of the webConfig.xml that clients are served, so that the server keeps to what they are told.
    std::function<QString(const QString& key)> webConfigValue = [](const QString&) { return QString(); };
    /// Deletes the upload that the address names, with the pages of its conversion, when `ownerID` uploaded it into
    /// the room, and frees what they took.
    std::function<void(const QString& roomID, const QString& ownerID, const QString& url)> discardUpload =
        [](const QString&, const QString&, const QString&) {};
    Journal journal;
    Accounts accounts;
    Rooms rooms;
    Storage storage{rooms};

    HttpServer http;
    Proxy proxy{*this};
    Servlet servlet{*this};
    VideoService video{*this};
    /// Last, since it owns the features, which use all of the above.
    ChatApplication chat{*this};
};

} // namespace parlobox::devserver
