#include "platform/http/Http.h"
#include "tests/support/ManualClock.h"
#include "tests/support/Testing.h"

#include <QProcess>
#include <QScopeGuard>
#include <QSslKey>
#include <QSslServer>
#include <QTemporaryDir>

namespace parlobox {
namespace {

QSslConfiguration selfSignedForLocalhost() {
    const QTemporaryDir folder;
    QProcess openssl;
    openssl.setWorkingDirectory(folder.path());
    openssl.startCommand("openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=localhost -keyout key -out certificate");
    EXPECT_TRUE(openssl.waitForFinished(120'000));
    QSslConfiguration identity;
    identity.setLocalCertificate(QSslCertificate(readFile(folder.filePath("certificate"))));
    identity.setPrivateKey(QSslKey(readFile(folder.filePath("key")), QSsl::Rsa));
    identity.setPeerVerifyMode(QSslSocket::VerifyNone);
    return identity;
}

HttpReply get(const QString& host, quint16 port) {
    ManualClock clock;
    Http http(clock);
    HttpReply reply;
    http.get(QString("https://%1:%2/").arg(host).arg(port), {}, &http, [&](const HttpReply& got) { reply = got; });
    EXPECT_TRUE(waitUntil([&] { return http.requestsInFlight() == 0; }));
    return reply;
}

TEST(Https, NeedsATrustedCertificateForThatHost) {
    QSslServer server;
    server.setSslConfiguration(selfSignedForLocalhost());
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead,
                         [socket] { socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"); });
    });
    EXPECT_EQ(get("localhost", server.serverPort()).error, "SslHandshakeFailedError");

    const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
    const auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(original); });
    QSslConfiguration trusting = original;
    trusting.addCaCertificate(server.sslConfiguration().localCertificate());
    QSslConfiguration::setDefaultConfiguration(trusting);

    EXPECT_EQ(get("localhost", server.serverPort()).body, "ok");
    EXPECT_EQ(get("127.0.0.1", server.serverPort()).error, "SslHandshakeFailedError");
}

} // namespace
} // namespace parlobox
