#include "platform/http/Http.h"

#include "devserver/http/HttpServer.h"
#include "platform/http/PictureLoader.h"
#include "tests/support/ManualClock.h"
#include "tests/support/Testing.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

namespace parlobox {
namespace {

using devserver::Blob;
using devserver::Request;
using devserver::Respond;
using devserver::Response;
using testing::ElementsAre;

class HttpClient : public testing::Test {
protected:
    HttpClient() {
        EXPECT_TRUE(server.listen());
        server.setFilter([this](const Request& request, const Respond&) {
            requests.push_back(request);
            return request.path == "/hang";
        });
        serve("/", Response::text("ok"));
    }

    QString url(const QString& path) const { return QString("http://127.0.0.1:%1").arg(server.port()) + path; }
    void serve(const QString& path, const Response& response) {
        server.route(path, [response](const Request&) { return response; });
    }
    HttpHandle start(HttpRequest request) {
        reply.reset();
        return http.send(std::move(request), &owner, [this](const HttpReply& result) { reply = result; });
    }
    HttpReply fetch(HttpRequest request) {
        start(std::move(request));
        EXPECT_FALSE(reply);
        settle();
        return reply.value();
    }
    void settle() {
        EXPECT_TRUE(waitUntil([this] { return http.requestsInFlight() == 0; }));
    }

    /// Larger than what the server keeps in memory.
    const QByteArray large = QByteArray("\r\n--ab\0\xff", 8).repeated(300'000);
    QTemporaryDir folder;
    ManualClock clock;
    devserver::HttpServer server{clock};
    std::vector<Request> requests;
    Http http{clock};
    QObject owner;
    std::optional<HttpReply> reply;
};

TEST_F(HttpClient, FormsArriveUnchangedAndInOrder) {
    const Form form{{"z", "1+1=2 & 50%25"}, {"名", "张 三#?"}, {"a", ""}};

    EXPECT_EQ(fetch({.url = url("/?given=x%2By"), .form = form}).text(), "ok");
    fetch({.url = url("/"), .method = HttpMethod::Post, .form = form});

    EXPECT_EQ(requests.at(0).form, (Form{{"given", "x+y"}}.merge(form)));
    EXPECT_EQ(requests.at(1).method, "POST");
    EXPECT_EQ(requests.at(1).body.toByteArray(),
              "z=1%2B1%3D2%20%26%2050%2525&%E5%90%8D=%E5%BC%A0%20%E4%B8%89%23%3F&a=");
}

TEST_F(HttpClient, UploadsAFileRawAndAsMultipart) {
    const QString path = folder.filePath("第一课.pdf");
    ASSERT_TRUE(Blob(large).saveAs(path));
    qint64 sent = 0;

    fetch({.url = url("/"), .form = {{"who", "安"}}, .upload = HttpUpload{path}});
    fetch({.url = url("/"),
           .form = {{"who", "bob"}},
           .upload = HttpUpload{path, HttpUpload::Encoding::Raw},
           .onProgress = [&](qint64 done, qint64) { sent = done; }});

    EXPECT_EQ(requests.at(0).form.value("who"), "安");
    EXPECT_EQ(requests.at(0).files.at(0).fileName, "第一课.pdf");
    EXPECT_TRUE(requests.at(0).files.at(0).content.toByteArray() == large);
    EXPECT_EQ(requests.at(1).form.value("who"), "bob");
    EXPECT_TRUE(requests.at(1).body.toByteArray() == large);
    EXPECT_EQ(sent, large.size());
    EXPECT_FALSE(fetch({.url = url("/"), .upload = HttpUpload{folder.filePath("missing")}}).ok);
}

TEST_F(HttpClient, OnlyACompleteDownloadBecomesAFile) {
    serve("/large", {.body = large});

    std::vector<qint64> received;
    const auto onProgress = [&](qint64 done, qint64 total) {
        received.push_back(done);
        EXPECT_EQ(total, large.size());
    };

    EXPECT_FALSE(fetch({.url = url("/missing"), .saveTo = folder.filePath("bad")}).ok);
    EXPECT_TRUE(
        fetch({.url = url("/large"), .saveTo = folder.filePath("good"), .maxBytes = 10, .onProgress = onProgress}).ok);
    EXPECT_FALSE(fetch({.url = url("/large"), .maxBytes = 10}).ok);

    EXPECT_THAT(QDir(folder.path()).entryList(QDir::Files), ElementsAre("good"));
    EXPECT_TRUE(readFile(folder.filePath("good")) == large);
    ASSERT_FALSE(received.empty());
    EXPECT_TRUE(std::ranges::is_sorted(received));
    EXPECT_EQ(received.back(), large.size());
}

TEST_F(HttpClient, SpeaksOnlyHttpAlsoAfterARedirect) {
    const QString secret = folder.filePath("secret");
    ASSERT_TRUE(Blob("secret").saveAs(secret));
    serve("/web", {.status = 302, .headers = {{"Location", "/"}}});
    serve("/file", {.status = 302, .headers = {{"Location", "file://" + secret.toUtf8()}}});

    EXPECT_EQ(fetch({.url = url("/web")}).text(), "ok");
    for (const QString& address : QStringList{url("/file"), "file://" + secret, secret, "data:,secret", ""}) {
        const HttpReply result = fetch({.url = address});
        EXPECT_FALSE(result.ok) << qPrintable(address);
        EXPECT_EQ(result.body, "");
    }
}

TEST_F(HttpClient, AFailureDoesNotQuoteTheQuery) {
    const HttpReply result = fetch({.url = url("/missing"), .form = {{"password", "hush"}}});

    EXPECT_EQ(result.error, "HTTP 404");
    EXPECT_EQ(Http::redacted("https://ann:hush@host/proxy?password=hush"), "https://host/proxy");
}

TEST_F(HttpClient, FailsAfterAMinuteWithoutProgress) {
    Respond respond;
    server.routeDeferred("/late", [&](const Request&, Respond given) { respond = std::move(given); });
    bool hasProgressed = false;
    start({.url = url("/late"), .onProgress = [&](qint64, qint64) { hasProgressed = true; }});
    ASSERT_TRUE(waitUntil([&] { return bool(respond); }));

    clock.advance(59s);
    respond({.body = large, .bytesPerSecond = 100});
    ASSERT_TRUE(waitUntil([&] { return hasProgressed; }));
    // The event loop does not run from here on, so nothing more reaches the client.
    clock.advance(59s);
    EXPECT_FALSE(reply);

    clock.advance(1s);
    EXPECT_FALSE(reply.value().ok);
}

TEST_F(HttpClient, ARequestEndsSilentlyWhenCancelledOrOrphaned) {
    auto shortLived = std::make_unique<QObject>();
    http.get(url("/hang"), {}, shortLived.get(), [](const HttpReply&) { FAIL(); });
    HttpHandle handle = start({.url = url("/hang")});
    ASSERT_TRUE(waitUntil([&] { return requests.size() == 2; }));
    EXPECT_EQ(http.requestsInFlight(), 2);
    const QString path = folder.filePath("upload");
    ASSERT_TRUE(Blob(large).saveAs(path));
    HttpHandle upload = start({.url = url("/hang"), .upload = HttpUpload{path}});
    ASSERT_TRUE(waitUntil([&] { return requests.size() == 3; }));

    shortLived.reset();
    handle.cancel();
    upload.cancel();
    clock.advance(2min);

    EXPECT_EQ(http.requestsInFlight(), 0);
    EXPECT_FALSE(handle.isRunning());
    EXPECT_FALSE(upload.isRunning());
    EXPECT_FALSE(reply);
}

QByteArray png(QSize size) {
    QImage image(size, QImage::Format_Mono);
    image.fill(0);
    QBuffer buffer;
    image.save(&buffer, "png");
    return buffer.data();
}

TEST_F(HttpClient, APictureIsFetchedOnceAndAFailureAgain) {
    serve("/a.png", {.body = png({4, 3})});
    PictureLoader pictures(http);
    std::vector<QSize> sizes;
    const auto load = [&](const char* path) {
        pictures.load(url(path), &owner, [&](const Picture& picture) { sizes.push_back(picture.image.size()); });
    };

    load("/a.png");
    for (const char* path : {"/a.png", "/a.png", "/missing", "/missing"}) {
        load(path);
        settle();
    }

    EXPECT_THAT(sizes, ElementsAre(QSize(4, 3), QSize(4, 3), QSize(4, 3), QSize(0, 0), QSize(0, 0)));
    EXPECT_EQ(requests.size(), 3u);
}

TEST_F(HttpClient, APictureThatNobodyWaitsForIsDropped) {
    PictureLoader pictures(http);
    auto shortLived = std::make_unique<QObject>();
    pictures.load(url("/hang"), shortLived.get());

    shortLived.reset();

    settle();
}

TEST(Picture, RefusesWhatIsUnsafeToDecode) {
    EXPECT_TRUE(Picture::decode(png({6000, 6000})).isNull());
    EXPECT_TRUE(Picture::decode(png({20'000, 1})).isNull());
    EXPECT_TRUE(Picture::decode("<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>").isNull());
}

TEST(Picture, KeepsTheBytesOfAnAnimation) {
    const QByteArray head = QByteArray::fromHex("474946383961 0100 0100 800000 000000 ffffff");
    const QByteArray frame = QByteArray::fromHex("21f904000a000000 2c 00000000 0100 0100 00 02 024401 00");

    EXPECT_EQ(Picture::decode(head + frame + frame + ';').animation, head + frame + frame + ';');
    EXPECT_FALSE(Picture::decode(head + frame + ';').isNull());
    EXPECT_EQ(Picture::decode(head + frame + ';').animation, "");
}

} // namespace
} // namespace parlobox
