/*
 * Talks to the development HTTP server over a bare socket, which lets a test send pipelined, cut
 * or malformed requests and compare the raw bytes of the reply. Each test gets a server of its own
 * with a small folder behind /files/. Replies are read up to the closing of the connection, so a
 * request has to be one after which the server closes. Paced replies move on when the test
 * advances the manual clock.
 */
#include "devserver/http/HttpServer.h"

#include "devserver/http/MediaFile.h"
#include "tests/support/ManualClock.h"
#include "tests/support/Testing.h"

#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace parlobox::devserver {
namespace {

using testing::AllOf;
using testing::ContainsRegex;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

class HttpServing : public testing::Test {
protected:
    HttpServing() {
        EXPECT_TRUE(server.listen());
        EXPECT_TRUE(Blob("0123456789").saveAs(folder.filePath("public/digits.txt")));
        server.serveFolder("/files/", folder.filePath("public"));
    }

    void open(const QByteArray& bytes) {
        // Drops the connection of the call before, so that none of its bytes end up in the next
        // reply.
        socket.abort();
        socket.connectToHost(QHostAddress::LocalHost, server.port());
        socket.write(bytes);
    }
    /// All that the server sends until it closes the connection.
    std::string untilClosed() {
        EXPECT_TRUE(waitUntil([this] { return socket.state() == QAbstractSocket::UnconnectedState; }));
        return socket.readAll().toStdString();
    }
    std::string get(const QByteArray& path, const QByteArray& headers = {}) {
        // HTTP/1.0 keeps no connection open by default, which lets untilClosed come to an end.
        // Extra headers must bring their own line ends.
        open("GET " + path + " HTTP/1.0\r\n" + headers + "\r\n");
        return untilClosed();
    }

    QTemporaryDir folder;
    ManualClock clock;
    HttpServer server{clock};
    QTcpSocket socket;
};

TEST_F(HttpServing, AnswersPipelinedRequestsInOrderByTheLongestRoute) {
    Respond first;
    server.routeDeferred("/a/*", [&](const Request&, Respond respond) { first = std::move(respond); });
    server.route("/a/b/*", [](const Request& request) { return Response::text(request.body.toByteArray()); });
    open("GET /a/x HTTP/1.1\r\n\r\nPOST /a/b/x HTTP/1.1\r\nContent-Length: 3\r\nConnection: close\r\n\r\ntwo");
    ASSERT_TRUE(waitUntil([&] { return bool(first); }));

    first(Response::text("one"));
    first(Response::text("again"));

    // The second reply is ready first but has to wait its turn. That its status line follows
    // directly on "one" also shows that the repeated answer was dropped.
    EXPECT_THAT(untilClosed(), AllOf(HasSubstr("\r\n\r\noneHTTP/1.1 200"), EndsWith("\r\n\r\ntwo")));
}

TEST_F(HttpServing, FilesStayInsideTheirFolder) {
    // public-not begins with the name of the served folder, so a check of the path's beginning
    // alone would let it through.
    ASSERT_TRUE(Blob("secret").saveAs(folder.filePath("public-not/secret")));
    ASSERT_TRUE(QFile::link(folder.filePath("public-not/secret"), folder.filePath("public/link")));

    EXPECT_THAT(get("/files/digits.txt?rnd=1"), EndsWith("0123456789"));
    for (const char* path : {"../public-not/secret", "%2e%2e%2fpublic-not/secret", "link", "", "digits.txt%00.png"})
        EXPECT_THAT(get(QByteArray("/files/") + path), StartsWith("HTTP/1.1 404")) << path;
}

TEST_F(HttpServing, ServesRanges) {
    // The file has 10 bytes: -2 means the last two, an end at 99 is cut to 9, a start at 10 is
    // past the end, and an unreadable range is ignored.
    const std::pair<QByteArray, const char*> cases[] = {
        {"2-4", "206.*bytes 2-4/10.*\n234$"}, {"7-", "206.*bytes 7-9/10.*\n789$"}, {"-2", "206.*bytes 8-9/10.*\n89$"},
        {"8-99", "206.*bytes 8-9/10.*\n89$"}, {"10-", "416.*bytes \\*/10.*\n$"},   {"x", "200.*\n0123456789$"},
    };
    for (const auto& [range, expected] : cases)
        EXPECT_THAT(get("/files/digits.txt", "Range: bytes=" + range + "\r\n"), ContainsRegex(expected));
}

TEST_F(HttpServing, AThrottledReplyFollowsTheClock) {
    // At 20 bytes a second, the 4 bytes that are left after "aa" take 200 ms.
    server.route("/slow", [](const Request&) { return Response{.body = "aabbcc", .bytesPerSecond = 20}; });
    open("GET /slow HTTP/1.0\r\n\r\n");
    ASSERT_TRUE(waitUntil([&] { return socket.peek(1000).endsWith("\r\naa"); }));

    clock.advance(200ms);

    EXPECT_THAT(untilClosed(), EndsWith("aabbcc"));
}

TEST_F(HttpServing, AMediaFileIsPacedByItsRequestElseByTheServer) {
    qint64 serverRate = 0;
    server.route("/media/*", [&](const Request& request) {
        return mediaFileIn(folder.filePath("public"), request.path.mid(7), request, serverRate);
    });
    struct Case {
        qint64 serverRate;
        QByteArray query;
        QByteArray range;
        bool paced;
        const char* body;
    };
    // The rate in the request goes before the server's: 100000 outruns the server's 2, while the
    // unreadable x falls back on it.
    for (const Case& c : {Case{0, "", "", false, "0123456789"}, Case{0, "?rate=2", "", true, "0123456789"},
                          Case{2, "", "", true, "0123456789"}, Case{2, "?rate=x", "", true, "0123456789"},
                          Case{2, "?rate=100000", "", false, "0123456789"}, Case{0, "?rate=2", "4-8", true, "45678"}}) {
        SCOPED_TRACE(c.query.toStdString() + " " + c.range.toStdString());
        serverRate = c.serverRate;
        open("GET /media/digits.txt" + c.query + " HTTP/1.0\r\n" +
             (c.range.isEmpty() ? QByteArray() : "Range: bytes=" + c.range + "\r\n") + "\r\n");
        // The clock stands still during this wait, so a paced reply cannot finish. Peeking leaves
        // the bytes for untilClosed; the 10 s that follow are worth 20 bytes at rate 2.
        const bool complete = waitUntil([&] { return socket.peek(1000).endsWith(c.body); }, 300ms);
        EXPECT_EQ(complete, !c.paced);
        clock.advance(10s);
        EXPECT_THAT(untilClosed(), EndsWith(c.body));
    }
}

TEST_F(HttpServing, RefusesMalformedRequests) {
    // The 413 and 411 must come from the headers alone, since no body is sent. The multipart body
    // has its full 8 bytes but no closing boundary, and the last request exceeds 64 KiB by one
    // byte without ending a line.
    const std::pair<QByteArray, const char*> cases[] = {
        {"nonsense\r\n\r\n", "400"},
        {"POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", "400"},
        {"POST / HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n", "413"},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", "411"},
        {"POST / HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=b\r\nContent-Length: 8\r\n\r\n--b\r\ncut",
         "400"},
        {QByteArray((64 << 10) + 1, 'x'), "431"},
    };
    for (const auto& [bytes, status] : cases) {
        open(bytes);
        EXPECT_THAT(untilClosed(), StartsWith(std::string("HTTP/1.1 ") + status));
    }
}

} // namespace
} // namespace parlobox::devserver
