#pragma once

#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <limits>
#include <vector>

namespace parlobox {

/// Serves fixed bodies on loopback, and can hold them back at an exact byte.
class GatedWebServer {
public:
    GatedWebServer();

    /// Returns the address. Any other path gets 404.
    QString serve(const QString& path, const QByteArray& body, const QByteArray& type = "application/octet-stream");
    QString url(const QString& path) const;
    const QStringList& requestedPaths() const { return m_requestedPaths; }

    /// Every reply, under way or to come, gets this far into its body and no further.
    void sendUpTo(qsizetype bytes = std::numeric_limits<qsizetype>::max());
    void dropConnections();

private:
    struct Reply {
        QPointer<QTcpSocket> socket;
        QByteArray body;
        qsizetype sent = 0;
    };
    void answer(QTcpSocket* socket);

    QMap<QString, std::pair<QByteArray, QByteArray>> m_files;
    QStringList m_requestedPaths;
    std::vector<Reply> m_replies;
    qsizetype m_gate = std::numeric_limits<qsizetype>::max();
    QTcpServer m_listener;
};

} // namespace parlobox
