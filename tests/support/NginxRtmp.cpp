/*
 * Runs nginx as a child process on a configuration that it writes into a temporary folder. The
 * constructor tries start() up to three times, and the port and folder of the successful try serve
 * url() and addRecording(). That folder is also what the vod application plays from, so recordings
 * can be added while the server runs.
 */
#include "tests/support/NginxRtmp.h"

#include "tests/support/Spawn.h"
#include "tests/support/Testing.h"

#include <QFile>
#include <QTcpServer>

#include <stdexcept>

namespace parlobox {

namespace {

// With daemon and master_process off, the server stays the one process that QProcess started, so
// killing that process ends it.
constexpr char CONFIGURATION[] = R"(
load_module /usr/lib/nginx/modules/ngx_rtmp_module.so;
daemon off;
master_process off;
error_log stderr;
pid %1/nginx.pid;
events {}
rtmp {
    access_log off;
    server {
        listen 127.0.0.1:%2;
        application live { live on; meta copy; publish_notify on; }
        application vod { play %1; }
    }
})";

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

} // namespace

NginxRtmp::NginxRtmp() {
    // Another process may take the free port first.
    for (int attempt = 0; attempt < 3; ++attempt)
        if (start())
            return;
    throw std::runtime_error("nginx did not start: " + m_process.readAllStandardError().toStdString());
}

NginxRtmp::~NginxRtmp() {
    m_process.kill();
    m_process.waitForFinished();
}

QString NginxRtmp::url(const QString& path) const {
    return "rtmp://127.0.0.1:" + QString::number(m_port) + '/' + path;
}

QString NginxRtmp::addRecording(const QString& fileName, const QByteArray& bytes) {
    writeFile(fileName, bytes);
    return url("vod/" + fileName);
}

bool NginxRtmp::start() {
    m_port = freePort();
    writeFile("nginx.conf", QString(CONFIGURATION).arg(m_prefix.path(), QString::number(m_port)).toUtf8());
    startApart(m_process, "/usr/sbin/nginx", {"-p", m_prefix.path(), "-e", "stderr", "-c", "nginx.conf"});
    // It writes its process id once it listens.
    const auto listens = [this] { return QFile::exists(m_prefix.filePath("nginx.pid")); };
    // An early exit, such as on a port already taken, ends the wait at once; the second listens()
    // tells it from success.
    return waitUntil([&] { return listens() || m_process.state() == QProcess::NotRunning; }) && listens();
}

void NginxRtmp::writeFile(const QString& name, const QByteArray& bytes) const {
    QFile file(m_prefix.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + file.fileName().toStdString());
}

} // namespace parlobox
