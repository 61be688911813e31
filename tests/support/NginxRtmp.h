#pragma once

#include <QProcess>
#include <QTemporaryDir>

namespace parlobox {

/// nginx-rtmp on a free loopback port: "live" relays streams and "vod" plays recorded files. Failures throw.
class NginxRtmp {
public:
    NginxRtmp();
    ~NginxRtmp();

    /// For instance url("live") or url("vod/clip.flv").
    QString url(const QString& path) const;
    /// Returns the recording's address.
    QString addRecording(const QString& fileName, const QByteArray& bytes);

private:
    bool start();
    void writeFile(const QString& name, const QByteArray& bytes) const;

    QTemporaryDir m_prefix;
    QProcess m_process;
    quint16 m_port = 0;
};

} // namespace parlobox
