/*
 * Follows shared files through their whole life with two or more clients in one room: upload,
 * conversion, listing, opening, changing and deleting. A test usually acts through one participant
 * and checks the result in another's library, model or whiteboard, or in the server's journal,
 * where saveUploadFile marks a registered file. Uploads run in two steps, startUpload() and
 * finishUpload(), so that a test can step in between them; upload() joins both and returns the new
 * row. Calls that send something are followed by settle(), advance() or waitUntil() before the
 * outcome is checked. Later tests inject messages directly, or speak HTTP over a plain socket, to
 * reach cases that the client does not produce itself.
 */
#include "client/files/Files.h"
#include "client/library/Library.h"
#include "client/session/Session.h"
#include "client/whiteboard/Whiteboard.h"
#include "platform/media/Camera.h"
#include "tests/support/classroom/Classroom.h"
#include "ui/session/UIMain.h"

#include <QBuffer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <malloc.h>

namespace parlobox {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

// Indexed by page number less one, so a green picture can only be the second page.
const QColor PAGE_COLORS[] = {Qt::red, Qt::green, Qt::blue};

/// The host and an attendee in the Train room, and files to give them.
class SharedFiles : public ClassroomTest {
protected:
    // The host joins before Ann, because members are initialised in the order of their declaration
    // below.
    SharedFiles() : host(classroom.join("host")), ann(classroom.join("ann")) {}

    /// A document with one plain colour on each page.
    QString writePdf(const QString& name) {
        const QString path = m_folder.filePath(name);
        QPdfWriter pdf(path);
        pdf.setPageSize(QPageSize(QPageSize::A5));
        // Declared after the writer and so destroyed before it, which ends the painting while the
        // writer still exists. The document is complete once the function has returned.
        QPainter painter(&pdf);
        for (int page = 0; page < 3; ++page) {
            // The writer begins with a page already open. Calling newPage() for the first colour
            // too would leave a blank page in front and make four.
            if (page > 0)
                pdf.newPage();
            painter.fillRect(painter.viewport(), PAGE_COLORS[page]);
        }
        return path;
    }

    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = m_folder.filePath(name);
        // Closed when the function returns, so the bytes are on disk before the path is used.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    }

    static QByteArray png() {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::yellow);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return bytes;
    }

    // Takes the same steps as the upload window: show it, choose a file, set the public flag, and
    // start with checkUploadSize(). It does not wait for the end, and a refusal shows only in the
    // state and the toasts.
    void startUpload(Participant& who, const QString& path, bool isPublic) {
        Upload& upload = who.files.upload;
        upload.show();
        upload.onSelectHandle(path);
        upload.cbPublicFile = isPublic;
        upload.checkUploadSize();
    }

    /// Polls the file server, on the room's clock, until the upload has ended one way or the other.
    bool finishUpload(Participant& who) {
        // The clock has to move on each turn, because the client asks for the status at intervals
        // of that clock. True means that the upload has ended, not that it succeeded: a refused
        // one returns to Chosen with its file kept.
        return waitUntil([&] {
            classroom.advance(Upload::STATUS_INTERVAL);
            const Upload::State state = who.files.upload.state();
            return state == Upload::State::Idle || state == Upload::State::Chosen;
        });
    }

    /// The own row of the uploader.
    ShareFilePtr upload(Participant& who, const QString& path, bool isPublic) {
        // Success is judged by the list growing, so a failed upload gives null and callers assert
        // on the result before using it. The front row is the new one, as the own list keeps the
        // newest id first.
        const auto before = who.library.myShareFileList.rows().size();
        startUpload(who, path, isPublic);
        EXPECT_TRUE(finishUpload(who));
        const ShareFiles& rows = who.library.myShareFileList.rows();
        return rows.size() > before ? rows.front() : nullptr;
    }

    static QStringList names(const ShareFileList& list) {
        QStringList names;
        for (const ShareFilePtr& file : list.rows())
            names << file->fileName();
        return names;
    }

    Participant& host;
    Participant& ann;
    QObject m_observer;

private:
    QTemporaryDir m_folder;
};

TEST_F(SharedFiles, ConvertedDocumentWithChineseNameTurnsToItsSecondPageForEverybody) {
    const ShareFilePtr file = upload(host, writePdf("讲义 第一章.pdf"), true);
    ASSERT_TRUE(file);
    // The name is kept without its ending, which moves to fileType; count is the number of pages.
    EXPECT_EQ(file->fileName(), "讲义 第一章");
    EXPECT_EQ(file->fileType(), "pdf");
    EXPECT_EQ(file->count(), 3);
    EXPECT_THAT(host.toasts, testing::Contains(host.text("UIFileUploadWin_UploadComplete")));
    ASSERT_THAT(ann.library.publicShareFileList.rows(), SizeIs(1));
    EXPECT_EQ(ann.library.publicShareFileList.rows().front()->id(), file->id());
    // The registration names the type of the page pictures.
    ASSERT_THAT(classroom.server.journal().actions("saveUploadFile"), SizeIs(1));
    EXPECT_EQ(classroom.server.journal().actions("saveUploadFile")[0].value("converType"), "png");
    // The document and its three pages fill the room's storage.
    qint64 stored = 0;
    int files = 0;
    for (QDirIterator each(classroom.server.service().dataDir + "/fserver", QDir::Files, QDirIterator::Subdirectories);
         each.hasNext(); ++files)
        stored += QFileInfo(each.next()).size();
    // The uploaded document and one picture for each of its three pages.
    EXPECT_EQ(files, 4);
    EXPECT_GE(classroom.server.service().storage.used("101"), stored);

    host.files.openShareFile(*file);
    classroom.settle();
    // The host turns the page, but everything below is read from Ann's side.
    host.whiteboard.pages.changePage(2);
    classroom.settle();

    const SOFilePtr shown = ann.whiteboard.pages.currentSOFile();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->currentCount, 2);
    EXPECT_EQ(shown->fileName, "讲义 第一章");
    const PageImage& page = ann.whiteboard.tabs.current()->whiteBoardUtil.page;
    // The page number arrives with the message, while the picture has to be loaded separately and
    // may come later.
    ASSERT_TRUE(waitUntil([&] { return !page.picture().isNull(); }));
    const QImage picture = page.picture().image;
    // An exact colour can be expected because the pages are stored as png, which loses nothing.
    EXPECT_EQ(picture.pixelColor(picture.rect().center()), QColor(Qt::green));
}

TEST_F(SharedFiles, RenamePublishHideAndDeleteReachTheOthersList) {
    const ShareFilePtr own = upload(host, writeFile("map.png", png()), false);
    ASSERT_TRUE(own);
    EXPECT_THAT(ann.library.publicShareFileList.rows(), IsEmpty());

    host.files.togglePublic(own);
    classroom.settle();
    ASSERT_THAT(ann.library.publicShareFileList.rows(), SizeIs(1));
    EXPECT_EQ(ann.library.publicShareFileList.rows().front()->publicFile(), 1);
    EXPECT_EQ(own->publicFile(), 1);

    host.files.rename(own, "世界地图");
    classroom.settle();
    EXPECT_THAT(names(ann.library.publicShareFileList), testing::ElementsAre("世界地图"));
    EXPECT_EQ(own->fileName(), "世界地图");

    host.files.togglePublic(own);
    classroom.settle();
    EXPECT_THAT(ann.library.publicShareFileList.rows(), IsEmpty());
    EXPECT_EQ(own->publicFile(), 0);

    // Published once more so that Ann has a row to lose; otherwise her list would be empty before
    // the delete and prove nothing.
    host.files.togglePublic(own);
    classroom.settle();
    ASSERT_THAT(host.alerts, IsEmpty());
    // Only raises the question. The file goes when the alert is answered with yesResult().
    host.files.deleteFile(own);
    ASSERT_THAT(host.alerts, SizeIs(1));
    host.alerts.front().yesResult();
    classroom.settle();
    EXPECT_THAT(ann.library.publicShareFileList.rows(), IsEmpty());
    EXPECT_THAT(host.library.myShareFileList.rows(), IsEmpty());
}

TEST_F(SharedFiles, OthersCannotChangeAFile) {
    const ShareFilePtr own = upload(host, writeFile("map.png", png()), true);
    ASSERT_TRUE(own);
    // Ann's own copy of the record, so the checks on the host's row below show that nothing came
    // back through the server.
    const ShareFilePtr seen = ann.library.publicShareFileList.rows().front();

    ann.files.rename(seen, "mine now");
    ann.files.togglePublic(seen);
    classroom.settle();

    EXPECT_EQ(own->fileName(), "map");
    EXPECT_EQ(own->publicFile(), 1);
    // One message for each of the two refused changes.
    EXPECT_THAT(ann.toasts, SizeIs(2));
}

TEST_F(SharedFiles, MediaOpensInThePlayerOfEverybody) {
    // Filler bytes are enough, since the test looks at which file and panel are current and not at
    // playback.
    const ShareFilePtr clip = upload(host, writeFile("clip.mp4", QByteArray(1000, 'x')), true);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->count(), 1);

    // Only the host or the speaker may open a file for the room.
    ann.files.openShareFile(*ann.library.publicShareFileList.rows().front());
    classroom.settle();
    EXPECT_FALSE(host.model().live.currentShareFile());

    host.files.openShareFile(*clip);
    classroom.settle();
    ASSERT_TRUE(ann.model().live.currentShareFile());
    EXPECT_EQ(ann.model().live.currentShareFile()->url(), clip->url());
    EXPECT_EQ(ann.model().view.panel(), Panel::Player);

    // A document withdraws it; the message goes out without the file, and comes back with it.
    const ShareFilePtr picture = upload(host, writeFile("map.png", png()), true);
    host.files.openShareFile(*picture);
    classroom.settle();
    EXPECT_FALSE(ann.model().live.currentShareFile());
    EXPECT_EQ(ann.model().view.panel(), Panel::WhiteBoard);
}

TEST_F(SharedFiles, AManagerOpensThroughTheActionsButNotByTheName) {
    Participant& manager = classroom.join("manager");
    const ShareFilePtr clip = upload(manager, writeFile("clip.mp4", QByteArray(1000, 'x')), true);
    ASSERT_TRUE(clip);

    // The same manager and the same clip give two outcomes: openFromList() leaves the room as it
    // was, while openShareFile() below opens the clip for everybody.
    manager.files.openFromList(*clip);
    classroom.settle();
    EXPECT_FALSE(ann.model().live.currentShareFile());

    manager.files.openShareFile(*clip);
    classroom.settle();
    EXPECT_TRUE(ann.model().live.currentShareFile());
}

TEST_F(SharedFiles, RefusedFileIsForgotten) {
    Upload& upload = host.files.upload;
    upload.show();
    // The text file is refused for its type although it is tiny. A size of 0 marks the file that
    // is stretched past the limit below.
    for (const auto& [name, size] : {std::pair{"notes.txt", 10}, std::pair{"huge.mp4", 0}}) {
        const QString path = writeFile(name, QByteArray(size, 'x'));
        // The limit is in megabytes, and 20000 bytes more put the file just over it. Resizing
        // avoids building that many bytes in memory.
        if (size == 0)
            QFile::resize(path, qint64(host.model().config.uploadMaxSize) * 1024 * 1024 + 20000);
        host.toasts.clear();
        upload.onSelectHandle(path);
        EXPECT_THAT(host.toasts, SizeIs(1)) << name;
        EXPECT_FALSE(upload.hasFile()) << name;

        // Typing a name and pressing on must not bring the refused file back: with no file held,
        // nothing is registered and the state stays Idle.
        upload.fileName = "typed afterwards";
        upload.checkUploadSize();
        classroom.settle();
        EXPECT_THAT(classroom.server.journal().actions("saveUploadFile"), IsEmpty()) << name;
        EXPECT_EQ(upload.state(), Upload::State::Idle) << name;
    }
}

TEST_F(SharedFiles, SmallFileShowsItsProgressWhole) {
    startUpload(host, writeFile("dot.png", png()), true);
    std::vector<int> seen;
    observe(&m_observer, host.files.upload.proc, [&](int proc) { seen.push_back(proc); });
    ASSERT_TRUE(finishUpload(host));
    // A file this small may go out in one piece, but the bar must still reach 100 at some point.
    // Other values before or after it are allowed.
    EXPECT_THAT(seen, testing::Contains(100));
}

TEST_F(SharedFiles, LeavingCancelsTheUpload) {
    startUpload(host, writeFile("map.png", png()), true);
    classroom.settle();
    // The bytes have arrived but the file is not registered yet, which is the moment at which
    // leaving has to stop it.
    ASSERT_EQ(host.files.upload.state(), Upload::State::Converting);

    host.session.exit.leaveRoom();
    // Gives a status request that outlived the leaving time to finish and register the file.
    classroom.advance(10s);

    EXPECT_THAT(classroom.server.journal().actions("saveUploadFile"), IsEmpty());
    EXPECT_FALSE(host.files.upload.isOpen());
}

TEST_F(SharedFiles, FailedConversionIsReported) {
    // The expected message is the one for a missing converter, so the test has no meaning where
    // soffice is installed.
    if (!QStandardPaths::findExecutable("soffice").isEmpty())
        GTEST_SKIP() << "This machine converts office documents.";
    startUpload(host, writeFile("plan.docx", "PK not really"), true);
    ASSERT_TRUE(finishUpload(host));
    EXPECT_THAT(host.toasts, testing::Contains(host.text("UIFileUploadWin_UploadOpenOfficeException")));
    EXPECT_THAT(classroom.server.journal().actions("saveUploadFile"), IsEmpty());
}

TEST_F(SharedFiles, FullStorageRefusesTheUpload) {
    classroom.server.room("101").settings.set("checkDirSizeFlag", 1);
    classroom.server.room("101").settings.set("totalStorageSize", 5);
    Participant& manager = classroom.join("manager");
    // 2 MB, which fits into the first limit of 5 MB with the spare megabyte to go.
    const QString path = writeFile("clip.mp4", QByteArray(2 << 20, 'x'));

    // The client leaves 1 MB free; the server counts to the last byte.
    manager.files.upload.show();
    classroom.settle();
    EXPECT_EQ(manager.core.storage.totalStorageSize(), 5);
    manager.files.upload.onSelectHandle(path);
    EXPECT_TRUE(manager.files.upload.hasFile());
    ASSERT_THAT(manager.toasts, IsEmpty());

    // Lowered only after the file was accepted on choosing, so the refusal has to come when it is
    // sent: 2 MB do not fit into 1.5.
    classroom.server.room("101").settings.set("totalStorageSize", 1.5);
    manager.files.upload.checkUploadSize();
    classroom.settle();
    EXPECT_THAT(manager.toasts, SizeIs(1));
    // The file stays chosen after this refusal, unlike one that is turned away on choosing.
    EXPECT_EQ(manager.files.upload.state(), Upload::State::Chosen);
    EXPECT_THAT(classroom.server.journal().actions("saveUploadFile"), IsEmpty());
}

TEST_F(SharedFiles, PhotoIsSharedAsAPublicPicture) {
    CamPhoto& photo = host.files.camPhoto;
    photo.show();
    ASSERT_TRUE(photo.camCP());
    // The camera starts in real time and not on the room's clock, so the test waits for it and
    // then leaves it half a second to deliver a picture.
    ASSERT_TRUE(waitUntil([&] { return photo.camCP()->isCapturing(); }));
    QTest::qWait(500);

    // A photo without a title is refused with a message and starts no countdown, so the next call
    // begins afresh.
    photo.takePhoto("");
    EXPECT_THAT(host.toasts, testing::ElementsAre(host.text("UICamPhotoWin_InputHeader")));
    photo.takePhoto("Blackboard");
    // takePhoto() only starts the delay; the picture is taken and sent once the room's clock has
    // passed it.
    classroom.advance(CamPhoto::DELAY);

    EXPECT_EQ(photo.pictureBitmapData.size(), CamPhoto::DEFAULT_SIZE);
    EXPECT_NE(photo.pictureBitmapData.pixelColor(320, 240), QColor(Qt::white)) << "The camera's picture is missing";
    EXPECT_EQ(host.toasts.last(), host.text("UICamPhotoWin_SavePhotographSuccess"));
    ASSERT_THAT(ann.library.publicShareFileList.rows(), SizeIs(1));
    const ShareFilePtr shared = ann.library.publicShareFileList.rows().front();
    EXPECT_EQ(shared->fileName(), "Blackboard");
    EXPECT_EQ(shared->fileType(), "jpg");
    EXPECT_FALSE(photo.isOpen());
}

/// A file server that takes part of an upload, and then is gone.
class DyingServer : public QTcpServer {
public:
    explicit DyingServer(qint64 bytesBeforeDeath) {
        // No port is given, so the system picks a free one, which the test reads from
        // serverPort().
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this, bytesBeforeDeath] {
            QTcpSocket* socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, bytesBeforeDeath] {
                received += socket->readAll().size();
                // The count includes the request's headers and is never reset, so a later
                // connection would be cut at its first bytes. abort() drops the connection at
                // once, without any reply.
                if (received >= bytesBeforeDeath)
                    socket->abort();
            });
        });
    }

    qint64 received = 0;
};

TEST_F(SharedFiles, ServerThatDiesInMidUploadLeavesTheClientUsable) {
    // Four times what the server takes before it goes, so the break falls well inside the
    // transfer.
    const QString path = writeFile("clip.mp4", QByteArray(4 << 20, 'x'));
    DyingServer dying(1 << 20);
    RoomInfo& info = host.model().roomInfo;
    // Only the host's copy of the address is replaced, and the real one is kept for the second
    // attempt.
    const QString fileServer =
        std::exchange(info.fileServer, QString("http://127.0.0.1:%1/fserver/run").arg(dying.serverPort()));

    startUpload(host, path, true);
    ASSERT_TRUE(finishUpload(host));
    EXPECT_GE(dying.received, 1 << 20);
    EXPECT_LT(host.files.upload.proc(), 100);
    // This failure is told in the window's progress label and not by a toast.
    EXPECT_THAT(host.toasts, IsEmpty());
    EXPECT_EQ(host.files.upload.lblBar(), host.text("UIFileUploadWin_UploadFailed"));

    info.fileServer = fileServer;
    // The file is still held after the failure, so a name and checkUploadSize() are enough to send
    // it again without choosing it anew.
    host.files.upload.fileName = "clip";
    host.files.upload.checkUploadSize();
    ASSERT_TRUE(finishUpload(host));
    EXPECT_THAT(ann.library.publicShareFileList.rows(), SizeIs(1));
}

/// A record as the service would announce it.
Object record(const QString& id, const QString& owner, int publicFile, const QString& fileName = "notes") {
    return {{"id", id},
            {"userID", owner},
            {"fileName", fileName},
            {"fileType", "png"},
            {"url", "http://files.test/" + id + ".png"},
            {"count", 1},
            {"publicFile", publicFile}};
}

TEST_F(SharedFiles, IncomingMessagesChangeTheListsByTheirRules) {
    const QString hostID = host.model().self().id().str();
    const QString annID = ann.model().self().id().str();
    // Puts a message into the room as if the service had announced it, with no upload or stored
    // file behind it.
    const auto send = [&](const char* type, const Object& file) { classroom.inject(type, {{"shareFile", file}}); };
    const ShareFileList& others = ann.library.publicShareFileList;
    const ShareFileList& own = ann.library.myShareFileList;

    // Another user's private file is nobody's business until it is made public.
    send("addShareFileEvent", record("5", hostID, 0));
    send("editShareFileEvent", record("5", hostID, 0, "renamed"));
    EXPECT_THAT(others.rows(), IsEmpty());
    // The record still says 0. The kind of message decides what is stored, not the field it
    // carries.
    send("publicShareFileEvent", record("5", hostID, 0));
    ASSERT_THAT(others.rows(), SizeIs(1));
    EXPECT_EQ(others.rows().front()->publicFile(), 1) << "stored as what it has become";

    // Nothing checks for a repeated id; a private message removes the first row of it.
    send("addShareFileEvent", record("5", hostID, 1));
    EXPECT_THAT(others.rows(), SizeIs(2));
    send("privateShareFileEvent", record("5", hostID, 1));
    EXPECT_THAT(others.rows(), SizeIs(1));

    // Own files stay when made private, and take their place by id, the newest first.
    for (const char* id : {"12", "9", "100", "50"})
        send("addShareFileEvent", record(id, annID, 1, id));
    // Ids are compared as numbers: as text, newest first, "9" would come before "50" and "100"
    // would be last.
    EXPECT_THAT(names(own), testing::ElementsAre("100", "50", "12", "9"));
    send("privateShareFileEvent", record("12", annID, 1));
    EXPECT_EQ(own.find("12")->publicFile(), 0);
    send("editShareFileEvent", record("9", annID, 1, "nine"));
    // An edit changes the row where it stands, so the renamed file stays last.
    EXPECT_THAT(names(own), testing::ElementsAre("100", "50", "12", "nine"));

    // A message without a file, or with an empty id, changes nothing.
    classroom.inject("removeShareFileEvent");
    send("removeShareFileEvent", record("", annID, 1));
    EXPECT_THAT(own.rows(), SizeIs(4));
    send("removeShareFileEvent", record("50", annID, 1));
    EXPECT_THAT(names(own), testing::ElementsAre("100", "12", "nine"));
}

TEST_F(SharedFiles, LimitedFilesAreListedForManagersOnly) {
    ASSERT_TRUE(upload(host, writeFile("map.png", png()), true));
    // Set after the host and Ann have joined but before Bob and the manager do, so the two
    // newcomers enter under the limit.
    classroom.server.settings().config.set("limitShareFile", "1");
    Participant& bob = classroom.join("bob");
    Participant& manager = classroom.join("manager");
    classroom.settle();

    EXPECT_THAT(bob.library.publicShareFileList.rows(), IsEmpty());
    EXPECT_THAT(names(manager.library.publicShareFileList), testing::ElementsAre("map"));
}

TEST_F(SharedFiles, ListsOutlastTheStayButNotTheAccount) {
    ASSERT_TRUE(upload(host, writeFile("map.png", png()), true));
    // Leaving the room does not empty the list; only the change of user below does.
    ann.session.exit.leaveRoom();
    classroom.settle();
    EXPECT_THAT(names(ann.library.publicShareFileList), testing::ElementsAre("map"));

    auto other = std::make_shared<User>();
    other->id = "someone-else";
    // A user with another id takes the place of Ann in the model, without a login. The list is
    // empty straight after the assignment, with no settling needed.
    ann.model().live.currentUser = other;
    EXPECT_THAT(ann.library.publicShareFileList.rows(), IsEmpty());
}

/// One GET by hand, for the headers that the client's own requests never send.
class RawGet {
public:
    RawGet(const QUrl& url, const QByteArray& headers = {}) {
        m_socket.connectToHost(url.host(), quint16(url.port(80)));
        // HTTP/1.0 without keep-alive lets the server close the connection after its reply, which
        // is how isClosed() tells the end. Each extra header must bring its own line end, as the
        // last one written here closes the header block.
        m_socket.write("GET " + url.path(QUrl::FullyEncoded).toLatin1() + " HTTP/1.0\r\nHost: " +
                       url.authority(QUrl::FullyEncoded).toLatin1() + "\r\n" + headers + "\r\n");
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] { m_reply += m_socket.readAll(); });
    }

    // Also true when the connection was refused, so callers check the reply as well.
    bool isClosed() const { return m_socket.state() == QAbstractSocket::UnconnectedState; }
    QByteArray body() const { return m_reply.mid(m_reply.indexOf("\r\n\r\n") + 4); }
    const QByteArray& reply() const { return m_reply; }

private:
    QTcpSocket m_socket;
    QByteArray m_reply;
};

TEST_F(SharedFiles, UploadedMediaComesInRangesAndAtTheMediaPace) {
    QByteArray bytes(60000, 0);
    // The pattern repeats every 251 bytes, which does not divide the usual block sizes, so data
    // from a wrong offset shows up. Byte 1000, for example, is 247.
    for (qsizetype at = 0; at < bytes.size(); ++at)
        bytes[at] = char(at % 251);
    const ShareFilePtr clip = upload(host, writeFile("clip.mp4", bytes), true);
    ASSERT_TRUE(clip);
    const QUrl url(clip->url());

    // Both ends of a range are included, so 1000-1099 is 100 bytes.
    RawGet part(url, "Range: bytes=1000-1099\r\n");
    ASSERT_TRUE(waitUntil([&] { return part.isClosed(); }));
    EXPECT_TRUE(part.reply().startsWith("HTTP/1.1 206")) << part.reply().left(40).toStdString();
    EXPECT_EQ(part.body(), bytes.mid(1000, 100));

    // At 10000 bytes a second the file takes six seconds of the room's clock.
    classroom.server.settings().mediaBytesPerSecond = 10000;
    RawGet paced(url);
    // Real time passes here while the room's clock is not advanced, so most of the file must still
    // be held back.
    QTest::qWait(300);
    EXPECT_LT(paced.body().size(), bytes.size() / 2);
    // Each turn adds a quarter of a second, worth 2500 bytes at this pace, so the 60000 bytes need
    // about 24 turns.
    ASSERT_TRUE(waitUntil([&] {
        classroom.clock.advance(250ms);
        return paced.isClosed();
    }));
    EXPECT_EQ(paced.body(), bytes);
}

/// Bytes that the client's heap holds.
qint64 heapBytes() {
    // Large blocks are mapped separately by the allocator and counted in hblkhd. Without that
    // part, one big buffer holding the file would go unseen.
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks) + qint64(info.hblkhd);
}

TEST_F(SharedFiles, LargeUploadStreamsFromDiskAndKeepsTheWindowResponsive) {
    const QString path = writeFile("lecture.mp4", {});
    // Stretches an empty file to 200 MB, so the test itself never holds the content in memory.
    ASSERT_TRUE(QFile::resize(path, qint64(200) << 20));
    // With the window visible, its repainting during the upload is part of what is measured.
    host.window().show();

    // The slowest turn of the event loop while the file goes up, and the most that the heap grew. The server shares
    // the loop and stores the file at the end, so only the sending counts.
    QElapsedTimer sinceTick;
    qint64 slowestTick = 0;
    const qint64 heapBefore = heapBytes();
    qint64 heapGrowth = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        // At 100 everything has been sent and the rest is the server's work, which must not count.
        if (host.files.upload.proc() == 100)
            return;
        // restart() returns the milliseconds since the last tick and begins the next span. A
        // blocked loop delivers its tick late, which makes the span long.
        slowestTick = std::max(slowestTick, sinceTick.restart());
        heapGrowth = std::max(heapGrowth, heapBytes() - heapBefore);
    });

    startUpload(host, path, true);
    ASSERT_EQ(host.files.upload.state(), Upload::State::Uploading);
    // Started after startUpload() has returned, so the first span covers the sending and not the
    // choosing of the file.
    sinceTick.start();
    ticks.start(20);
    ASSERT_TRUE(waitUntil([&] { return host.files.upload.state() != Upload::State::Uploading; }, 120s));
    ticks.stop();
    ASSERT_TRUE(finishUpload(host));

    EXPECT_LT(slowestTick, 500) << "ms";
    // Far below the 200 MB of the file, so reading it whole into memory would break the limit.
    EXPECT_LT(heapGrowth, qint64(64) << 20);
    ASSERT_THAT(ann.library.publicShareFileList.rows(), SizeIs(1));
}

} // namespace
} // namespace parlobox
