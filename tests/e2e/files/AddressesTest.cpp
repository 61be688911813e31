/*
 * Checks which addresses a client accepts, builds and requests for files, with clients joined to a
 * test server. Some tests only compare the strings that the address functions return; others send
 * the request and look at the server's reply, its journal or another user's list. The room info
 * and the config are changed in place on the host's model, and the next call works from the
 * changed value. Steps that wait on the room's clock need advance() before their effect can be
 * seen.
 */
#include "client/files/Files.h"
#include "client/library/Library.h"
#include "tests/support/classroom/Classroom.h"

#include <QFile>
#include <QUrl>

namespace parlobox {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

/// Where files come from and go to, for one user in the Train room.
class FileAddresses : public ClassroomTest {
protected:
    // The site list is in the server's settings before the client joins, so the client enters a
    // room that already has it.
    Participant& joinWithSites(const QString& sites) {
        classroom.server.settings().config.set("http_swfUrls", sites);
        return classroom.join("host");
    }

    HttpReply get(Participant& who, const QString& url) {
        HttpReply result;
        bool done = false;
        who.core.http.get(url, {}, &m_owner, [&](const HttpReply& reply) {
            result = reply;
            done = true;
        });
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return result;
    }

    QObject m_owner;
};

TEST_F(FileAddresses, RemoteAddressesGetTheirTypeOrAreRefused) {
    Participant& host = joinWithSites("|example.org/pages||");
    // An ending counts in any letter case, so clip.MP4 gives mp4, but a query after it leaves no
    // type. A stream address without an ending gives rtmp. The html page passes because its host
    // and folder are in the site list.
    const std::pair<const char*, const char*> cases[] = {
        {"http://media.test/clip.MP4", "mp4"},
        {"https://media.test/clip.mp4?start=10", ""},
        {"rtmp://media.test/vod/clip.flv", "flv"},
        {"RTMPT://media.test/live/room", "rtmp"},
        {"http://example.org/pages/solar.html", "html"},
        // Empty pieces of the site list match nothing.
        {"http://other.test/page.html", ""},
        // Nothing but web and stream addresses, and no programs.
        {"ftp://media.test/clip.mp4", ""},
        {"file:///home/ann/clip.mp4", ""},
        {"javascript:alert(1)//.png", ""},
        {"http://example.org/pages/game.swf", ""},
    };
    for (const auto& [address, type] : cases)
        EXPECT_EQ(host.files.remoteFileType(address), type) << address;

    EXPECT_FALSE(host.files.saveRemoteFile("Game", "http://example.org/pages/game.swf", true));
    EXPECT_FALSE(host.files.saveRemoteFile("", "http://media.test/a.png", true));
    // Gives a request that was sent by mistake time to reach the journal, which must stay empty.
    classroom.settle();
    EXPECT_THAT(classroom.server.journal().actions("saveUploadFile"), IsEmpty());
    EXPECT_THAT(host.toasts, SizeIs(2));
}

TEST_F(FileAddresses, DownloadNamesKeepTheirTypeAndAreEncodedOnce) {
    Participant& host = classroom.join("host");
    // What follows the last dot gives way to the type: "report.final" gets its pdf back, and
    // ".hidden" has nothing before its dot, so only ".doc" is left.
    const std::tuple<const char*, const char*, const char*> names[] = {
        {"report.final.pdf", "pdf", "report.final.pdf"},
        {"notes", "doc", "notes.doc"},
        {".hidden", "doc", ".doc"},
    };
    for (const auto& [name, type, expected] : names) {
        ShareFile file;
        file.fileName = name;
        file.fileType = type;
        EXPECT_EQ(Files::downloadName(file), expected) << name;
    }

    ShareFile file;
    file.fileName = "a b.pdf";
    file.fileType = "pdf";
    file.url = "http://files.test/x y.pdf?v=1&k=2";
    const QString address = host.files.downloadAddress(file);
    // The name is encoded twice, space to %20 and then % to %25, which gives %2520. The path is
    // encoded once, and its own ? and & become %3F and %26 so that they cannot end the filePath
    // parameter early.
    EXPECT_TRUE(address.contains("fileName=a%2520b.pdf&")) << address.toStdString();
    EXPECT_TRUE(address.contains("&filePath=http%3A%2F%2Ffiles.test%2Fx%20y.pdf%3Fv%3D1%26k%3D2&rnd="))
        << address.toStdString();
}

TEST_F(FileAddresses, DownloadComesThroughTheFileServerAndStaysInItsFolder) {
    Participant& host = classroom.join("host");
    const QTemporaryDir folder;
    const QString path = folder.filePath("notes & sums.mp3");
    QFile sound(path);
    ASSERT_TRUE(sound.open(QIODevice::WriteOnly) && sound.write(QByteArray(3000, 'm')) == 3000);
    sound.close();
    host.files.upload.show();
    host.files.upload.onSelectHandle(path);
    host.files.upload.checkUploadSize();
    ASSERT_TRUE(waitUntil([&] {
        classroom.advance(Upload::STATUS_INTERVAL);
        return host.library.myShareFileList.rows().size() == 1;
    }));
    const ShareFilePtr file = host.library.myShareFileList.rows().front();
    // The ampersand is dropped and the spaces on both sides of it stay, hence two in a row.
    EXPECT_EQ(file->fileName(), "notes  sums");

    EXPECT_EQ(get(host, host.files.downloadAddress(*file)).body, QByteArray(3000, 'm'));

    const QString servlet = host.model().roomInfo.fserverServlet;
    const QString stored = QUrl(file->url()).path();
    // Each path names something outside the folder of stored files: by climbing from a real file,
    // by dots that are still encoded after one decoding, or by another root. All must end in 404.
    for (const QString& escape : {stored + "/../../../../seed.json", QString("/fserver/files/%2e%2e/%2e%2e/x"),
                                  QString("/etc/passwd"), QString("/photo/files/../fserver/x")}) {
        const HttpReply reply = get(host, servlet + "fileProxy?action=download&fileName=x&filePath=" +
                                              QUrl::toPercentEncoding("http://any" + escape));
        EXPECT_EQ(reply.status, 404) << escape.toStdString();
    }
}

TEST_F(FileAddresses, StatusRequestsStayOnTheFileServer) {
    Participant& host = classroom.join("host");
    RoomInfo& info = host.model().roomInfo;
    const Upload& upload = host.files.upload;

    info.fileServer = "http://127.0.0.1:9000/fserver/run";
    EXPECT_EQ(upload.statusAddress("job=abc"), "http://127.0.0.1:9000/fserver/run?job=abc");
    EXPECT_EQ(upload.statusAddress(";jsessionid=abc"), "http://127.0.0.1:9000/fserver/run?jsessionid=abc");

    info.fileServer = "http://127.0.0.1:9000?service=files";
    // When the configured address has a query, the addition goes in front of it, directly after
    // the port.
    EXPECT_EQ(upload.statusAddress("/run;job=abc"), "http://127.0.0.1:9000/run;job=abc?service=files");
    // Joined directly to the port, "@" would turn the real host into user info and "1/" would make
    // port 90001. Such additions give an empty address.
    EXPECT_EQ(upload.statusAddress("@elsewhere.test/"), "");
    EXPECT_EQ(upload.statusAddress("1/"), "");
    info.fileServer = "http://files.test?service=files";
    EXPECT_EQ(upload.statusAddress(":8080/"), "");
}

TEST_F(FileAddresses, StatusOfAnotherUsersUploadIsRefused) {
    Participant& host = classroom.join("host");
    const QString run = host.model().roomInfo.fileServer;
    // The refusal travels in the body: the request itself succeeds and carries a result element.
    const HttpReply reply = get(host, run + "?job=nothing&action=checkShareFileStatus&userID=" + host.id());
    EXPECT_TRUE(reply.ok);
    EXPECT_TRUE(reply.text().contains("<result>")) << reply.text().toStdString();
}

TEST_F(FileAddresses, PhotoWhoseUploadFailsCanBeTakenAgain) {
    Participant& host = classroom.join("host");
    Participant& ann = classroom.join("ann");
    CamPhoto& photo = host.files.camPhoto;
    QString& photographURL = host.model().config.photographURL;
    // Keeps the working address for the second attempt while the first goes to a local port where
    // no upload service is expected.
    const QString working = std::exchange(photographURL, "http://127.0.0.1:1/photo/upload");
    photo.show();
    ASSERT_TRUE(photo.camCP());

    photo.takePhoto("Board");
    classroom.advance(CamPhoto::DELAY);
    ASSERT_TRUE(waitUntil([&] { return !photo.photographingFlag(); }));
    EXPECT_EQ(host.toasts.last(), host.text("UICamPhotoWin_SavePhotographFail"));
    EXPECT_TRUE(photo.isOpen());

    photographURL = working;
    // The failed attempt left the window open, so no second show() is needed.
    photo.takePhoto("Board");
    classroom.advance(CamPhoto::DELAY);
    EXPECT_THAT(ann.library.publicShareFileList.rows(), SizeIs(1));
}

} // namespace
} // namespace parlobox
