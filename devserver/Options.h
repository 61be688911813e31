#pragma once

#include <QHostAddress>
#include <QString>

namespace parlobox::devserver {

/// The ports that the shipped webConfig.xml names.
inline constexpr quint16 DEFAULT_HTTP_PORT = 8480;
inline constexpr quint16 DEFAULT_RTMP_PORT = 1935;
/// The port in the client's default `rtmfpVideo`.
inline constexpr quint16 DEFAULT_RTMFP_PORT = 1985;

/// A path in the tree that the server was built from.
QString projectPath(const QString& relative);

struct Options {
    QHostAddress address = QHostAddress::LocalHost;
    /// 0 takes a free port.
    quint16 httpPort = 0;
    quint16 rtmpPort = 0;
    quint16 rtmfpPort = 0;
    /// The HTTP port that clients are given, when something in between forwards to the one above; 0 for that one.
    quint16 publicHttpPort = 0;
    /// A temporary folder when empty.
    QString dataDir;
    QString seedFile = projectPath("devserver/seed.json");
};

} // namespace parlobox::devserver
