/*
 * Checks uploads, photos and page conversion with real HTTP requests, a real storage folder and
 * real child processes. An upload answers with a job id, which the tests poll until the status
 * shows a failure or a page count; then they compare the files kept and the storage charged to the
 * room. The fixtures build on one another: a member in a room, then shell scripts that take the
 * converters' place through PATH, then scripts that never finish. Conversion limits follow the
 * test clock, but processes and sockets need real time, so a test advances the one and waits for
 * the other.
 */
#include "tests/support/server/ServerFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace parlobox::devserver {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

/// Empty when there is no such file.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FileServing : public ServerFixture {
protected:
    // Uploads are taken only from someone in the room, so ann enters before the test body runs.
    FileServing() { ann = &join("ann"); }

    /// Sent as the client sends it; the reply is "job=ID", or empty when the server refuses.
    HttpReply upload(const QString& fileName, const QByteArray& bytes, const Form& form) {
        // The request takes its upload from a path, so the bytes go to disk first. A second upload
        // of the same name overwrites this copy, not what the server stored.
        const QString path = m_files.filePath(fileName);
        EXPECT_TRUE(Blob(bytes).saveAs(path));
        return fetch({.url = server.httpUrl("/fserver/run"),
                      .method = HttpMethod::Post,
                      .form = Form{{"saveFolder", "courseware"}, {"conver", "1"}}.merge(form),
                      .upload = HttpUpload{.path = path}});
    }

    /// The room's figures as "checkDirSize" gives them, in MB.
    double usedMB(const QString& roomID = "101") {
        return proxy("checkDirSize", {{"roomID", roomID}})["usedStorageSize"].toNumber();
    }

    // The raw XML. A failed job is recognised by its result element, a converted one by its page
    // count.
    QByteArray status(const QString& job, const QString& userID) {
        return fetch({.url = server.httpUrl("/fserver/run"),
                      .form = {{"action", "checkShareFileStatus"}, {"job", job}, {"userID", userID}}})
            .body;
    }

    /// Every file that the server keeps for uploads.
    QStringList stored() {
        // Hidden files and subfolders are included, so that a forgotten temporary file shows up as
        // well.
        QStringList names;
        const QDir folder(server.service().dataDir + "/fserver");
        for (QDirIterator files(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
             files.hasNext();)
            names << folder.relativeFilePath(files.next());
        return names;
    }

    WireClient* ann = nullptr;

private:
    QTemporaryDir m_files;
};

TEST_F(FileServing, TakesAnUploadOnlyFromAUserInTheRoom) {
    join("bob", "102");
    const std::pair<const char*, Form> refused[] = {
        {"nobody", {}},
        {"no such user", {{"userID", "999999"}}},
        {"an account in no room", {{"userID", idOf("carol")}}},
        {"a member of another room", {{"userID", idOf("ann")}, {"roomID", "102"}}},
        {"a room that is not there", {{"userID", idOf("ann")}, {"roomID", "999"}}},
    };
    for (const auto& [name, form] : refused)
        EXPECT_EQ(upload("map.png", "picture", form).text(), "") << name;
    EXPECT_THAT(stored(), IsEmpty());

    for (const Form& form : {Form{{"userID", idOf("ann")}}, Form{{"userID", idOf("ann")}, {"roomID", "101"}},
                             Form{{"userID", idOf("bob")}, {"roomID", "102"}}})
        EXPECT_THAT(upload("map.png", "picture", form).text().toStdString(), StartsWith("job="));
    // Three uploads of the same name leave three files, so none has replaced another.
    EXPECT_EQ(stored().size(), 3);

    // A user who has left uploads no more.
    ann->connection.close();
    ASSERT_TRUE(waitUntil([&] { return !server.room("101").member(idOf("ann")); }));
    EXPECT_EQ(upload("map.png", "picture", {{"userID", idOf("ann")}}).text(), "");
}

TEST_F(FileServing, RefusesAnOversizedBodyBeforeReadingIt) {
    // Above the default, announced and never sent: the answer comes at once, and no "100 Continue" before it.
    QTcpSocket socket;
    // A bare socket, because an ordinary request would go on to send the body. Qt buffers what is
    // written until the connection stands.
    socket.connectToHost(QHostAddress::LocalHost, server.service().http.port());
    socket.write("POST /fserver/run HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(server.service().http.port()) +
                 "\r\nExpect: 100-continue\r\nContent-Length: " +
                 QByteArray::number(server.settings().maxBodyBytes + 1) + "\r\n\r\n");
    QByteArray answer;
    // The answer may come in pieces, so each poll appends to what has arrived, until the blank
    // line that ends the headers. An interim "100 Continue" would come first and fail the check
    // below.
    ASSERT_TRUE(waitUntil([&] { return (answer += socket.readAll()).contains("\r\n\r\n"); }));
    EXPECT_THAT(answer.toStdString(), StartsWith("HTTP/1.1 413"));

    server.settings().maxBodyBytes = 4000;
    const HttpReply tooLarge = upload("clip.mp4", QByteArray(5000, 'x'), {{"userID", idOf("ann")}});
    EXPECT_FALSE(tooLarge.ok);
    EXPECT_THAT(stored(), IsEmpty());
    EXPECT_THAT(upload("clip.mp4", QByteArray(3000, 'x'), {{"userID", idOf("ann")}}).text().toStdString(),
                StartsWith("job="));
}

TEST_F(FileServing, EveryUploadAndPhotoFillsTheStorageOfARoom) {
    server.room("101").settings.set("totalStorageSize", 1);
    // 102,400 bytes, or 0.098 MB, which is reported as 0.1. Three of them are 307,200 bytes, or
    // 0.293 MB, hence the 0.29 further down.
    const QByteArray tenth(4096 * 25, 'x');

    // An upload that names no room belongs to the room of its uploader.
    EXPECT_THAT(upload("clip.mp4", tenth, {{"userID", idOf("ann")}}).text().toStdString(), StartsWith("job="));
    EXPECT_EQ(usedMB(), 0.1);

    const QString own = server.room("101").record["photographURL"].toString();
    // The body starts with the bytes that open a JPEG, and three bytes are cut from the rest so
    // that the total stays the same as an upload's.
    const auto photo = [&](const QString& url, const Form& form = {},
                           const QByteArray& bytes = QByteArray(4096 * 25, 'x')) {
        const QByteArray reply = fetch({.url = url,
                                        .method = HttpMethod::Post,
                                        .form = Form{{"type", "cam"}}.merge(form),
                                        .body = "\xFF\xD8\xFF" + bytes.chopped(3)})
                                     .body;
        static const QRegularExpression RESULT("<result>([^<]*)</result>");
        return RESULT.match(QString::fromUtf8(reply)).captured(1);
    };
    EXPECT_EQ(photo(own), "Success");
    EXPECT_EQ(photo(server.httpUrl("/photo/upload"), {{"roomID", "101"}}), "Success");
    EXPECT_EQ(usedMB(), 0.29);
    // No room at all, a room that does not exist, and a form that contradicts the room in the
    // address: none of them may be charged to a room.
    for (const auto& [url, form] : {std::pair{server.httpUrl("/photo/upload"), Form{}},
                                    {server.httpUrl("/photo/upload/999"), Form{}},
                                    {own, Form{{"roomID", "102"}}}})
        EXPECT_EQ(photo(url, form), "The photo names no room.") << url.toStdString();

    // What is left does not take another eight tenths, in any of the three ways.
    const QByteArray eightTenths(4096 * 25 * 8, 'x');
    // 819,200 bytes on top of 307,200 make 1,126,400, which is more than the 1,048,576 of the
    // room.
    EXPECT_EQ(upload("clip.mp4", eightTenths, {{"userID", idOf("ann")}}).text(), "");
    EXPECT_EQ(upload("clip.mp4", eightTenths, {{"userID", idOf("ann")}, {"roomID", "101"}}).text(), "");
    EXPECT_EQ(photo(own, {}, eightTenths), Storage::FULL);
    EXPECT_EQ(usedMB(), 0.29);
    EXPECT_EQ(usedMB("102"), 0);
}

// A few hundred bytes that ask pdftoppm for a picture of 19,200 pixels square: 1.4 GB and 20 s a page without a limit.
TEST_F(FileServing, APageTooLargeForTheMemoryLimitFailsAtOnce) {
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "This machine has no pdftoppm.";
    // 14,400 points are 200 inches, so 19,200 pixels a side mean 96 pixels to the inch.
    const QByteArray huge = "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                            "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
                            "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 14400 14400] >> endobj\n"
                            "trailer << /Root 1 0 R >>\n%%EOF\n";
    // Cuts off "job=" and leaves the id. A refused upload gives an empty text, and so an empty id.
    const QString job = upload("poster.pdf", huge, {{"userID", idOf("ann")}}).text().mid(4);
    ASSERT_TRUE(waitUntil([&] { return status(job, idOf("ann")).contains("<result>"); }, 10s));
    EXPECT_THAT(status(job, idOf("ann")).toStdString(), HasSubstr("cannot be converted"));
    EXPECT_THAT(stored(), IsEmpty());
}

/// Converters of the test's making, found before the real ones.
class StandInConversion : public FileServing {
protected:
    // PATH belongs to the whole process, so the old value is read before it is changed and the
    // destructor puts it back; otherwise later tests would find these scripts or a deleted folder.
    // The base fixture already exists by now, so the scripts count only if programs are looked up
    // when a conversion starts.
    StandInConversion() : m_path(qgetenv("PATH")) { qputenv("PATH", m_bin.path().toUtf8() + ':' + m_path); }
    ~StandInConversion() override { qputenv("PATH", m_path); }

    /// A shell script; "$bin" is the folder of the stand-ins, where it may leave word of itself.
    void addProgram(const QString& name, const QString& script) {
        // Opening for writing truncates the file, so a test may call this again to replace a
        // program halfway through.
        QFile program(m_bin.filePath(name));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\nbin='" + m_bin.path().toUtf8() + "'\n" + script.toUtf8() + '\n');
        program.setPermissions(program.permissions() | QFile::ExeOwner);
    }
    /// A pdftoppm that writes each page where the real one does, and then runs `then`.
    void addPages(int pages, const QString& then = {}) {
        addProgram("pdfinfo", QString("echo 'Pages: %1'").arg(pages));
        // The empty loop leaves the last argument in "last". That is the output name without its
        // suffix, so "x/3" gives the page "x/3.png". One run writes one page.
        addProgram("pdftoppm", "for last; do :; done; page=\"$last.png\"; " + then);
    }
    QString bin(const QString& name) const { return m_bin.filePath(name); }

    /// Ids of the converters that have started, by the files that they left.
    int started() const { return int(QDir(m_bin.path()).entryList({"started.*"}).size()); }

private:
    QTemporaryDir m_bin;
    const QByteArray m_path;
};

/// Converters that never end. Each writes where a real one writes, and tells its process id and that of a child of
/// its own.
class StuckConversion : public StandInConversion {
protected:
    StuckConversion() {
        // The shell's own id, then that of a background child. The sleep of 30 seconds outlasts
        // every wait in the test, so a child that is gone was ended and did not finish by itself.
        const QString tell = "echo $$ >\"$bin/pid\"; sleep 30 & echo $! >\"$bin/child\"; ";
        // Part of a page is written first, so that there is something to clean up after the
        // converter is stopped.
        addPages(2, "echo part >\"$page\"; " + tell + "wait");
        // The fifth argument is taken as the output folder and the sixth as the source, so
        // "notes.docx" leaves "notes.pdf" in that folder. A change to the order of soffice's
        // arguments in the server has to be followed here.
        addProgram("soffice", "name=$(basename \"$6\"); echo part >\"$5/${name%.*}.pdf\"; " + tell + "wait");
        server.settings().conversionTimeLimit = 50ms;
    }

    /// Its id, once it is running.
    qint64 converter(const char* which) {
        const QString path = bin(which);
        // The shell creates the file before echo fills it; the newline at the end tells that the
        // whole number is there.
        EXPECT_TRUE(waitUntil([&] { return contentsOf(path).endsWith('\n'); }));
        return contentsOf(path).trimmed().toLongLong();
    }
    // Must run between two rounds, or the next one would read the ids of the converters that have
    // already ended.
    void forgetConverters() {
        for (const char* which : {"pid", "child"})
            QFile::remove(bin(which));
    }

    // In "123 (sleep) S 1" the state is the letter two places after the bracket. The search is for
    // the last bracket because a program's name may contain one itself. A zombie has ended and
    // merely waits to be collected, so it counts like a process without an entry.
    static bool hasEnded(qint64 pid) {
        const QByteArray stat = contentsOf(QString("/proc/%1/stat").arg(pid));
        return stat.isEmpty() || stat.mid(stat.lastIndexOf(')') + 2, 1) == "Z";
    }
};

TEST_F(StuckConversion, EndsAfterTheTimeLimitAsAFailureAndLeavesNothing) {
    // The PDF gets stuck in pdftoppm, the document already in soffice, so both steps are held to
    // the limit.
    for (const char* name : {"notes.pdf", "notes.docx"}) {
        SCOPED_TRACE(name);
        const QString job = upload(name, "%PDF-1.4", {{"userID", idOf("ann")}}).text().mid(4);
        ASSERT_FALSE(job.isEmpty());
        const qint64 pid = converter("pid");
        const qint64 child = converter("child");

        // One millisecond short of the limit. Handling the pending events gives a timer that fires
        // too early the chance to show itself.
        clock.advance(49ms);
        QCoreApplication::processEvents();
        EXPECT_THAT(status(job, idOf("ann")).toStdString(), testing::Not(HasSubstr("<result>")));
        EXPECT_FALSE(hasEnded(pid));

        clock.advance(1ms);
        EXPECT_TRUE(waitUntil([&] { return status(job, idOf("ann")).contains("<result>"); }, 5s));
        EXPECT_THAT(status(job, idOf("ann")).toStdString(), HasSubstr("took too long"));
        // The child has to go as well: ending just the shell would leave its sleep running.
        EXPECT_TRUE(waitUntil([&] { return hasEnded(pid) && hasEnded(child); }, 5s));
        EXPECT_THAT(stored(), IsEmpty());
        forgetConverters();
    }
}

TEST_F(StandInConversion, OnlyAFewConvertersRunAtOnceAndEachHasItsWholeTime) {
    addPages(1, "touch \"$bin/started.$$\"; sleep 30 & wait");
    server.settings().maxConversions = 2;
    server.settings().conversionTimeLimit = 50ms;
    QStringList jobs;
    // The counter hides the method of the same name, hence the explicit "this" in the call.
    for (int upload = 0; upload < 3; ++upload)
        jobs << this->upload("notes.pdf", "%PDF-1.4", {{"userID", idOf("ann")}}).text().mid(4);

    ASSERT_TRUE(waitUntil([&] { return started() == 2; }));
    // Real time in which a third converter would start if the limit did not hold it back.
    QTest::qWait(200);
    EXPECT_EQ(started(), 2);
    EXPECT_THAT(status(jobs[2], idOf("ann")).toStdString(), HasSubstr("<curPage>0<"));

    // The third starts when a place is free, and its time counts from then.
    clock.advance(50ms);
    ASSERT_TRUE(waitUntil([&] { return started() == 3; }));
    EXPECT_THAT(status(jobs[0], idOf("ann")).toStdString(), HasSubstr("took too long"));
    // 99 ms after the uploads but 49 ms after the third converter's start. Had its time counted
    // from the upload, it would have failed at 50 ms.
    clock.advance(49ms);
    QTest::qWait(50);
    EXPECT_THAT(status(jobs[2], idOf("ann")).toStdString(), testing::Not(HasSubstr("<result>")));
    clock.advance(1ms);
    EXPECT_TRUE(waitUntil([&] { return status(jobs[2], idOf("ann")).contains("took too long"); }));
}

TEST_F(StandInConversion, ConvertersRunWithinTheMemoryLimit) {
    // One that asks for more than it may take fails, and leaves nothing.
    addPages(1,
             "ulimit -v >\"$bin/memory\"; dd if=/dev/zero of=/dev/null bs=96M count=1 2>/dev/null && echo >\"$page\"");
    // "ulimit -v" reports units of 1024 bytes, so 64 MB appear as 65536. dd needs a buffer of 96
    // MB, fails under this limit, and the "&&" then keeps the page from being written.
    server.settings().conversionMemoryBytes = 64 << 20;
    const QString greedy = upload("notes.pdf", "%PDF-1.4", {{"userID", idOf("ann")}}).text().mid(4);
    ASSERT_TRUE(waitUntil([&] { return status(greedy, idOf("ann")).contains("<result>"); }));
    EXPECT_EQ(contentsOf(bin("memory")).trimmed(), "65536");
    EXPECT_THAT(stored(), IsEmpty());

    // The same script now has room for its buffer, so the failure above came from the limit and
    // not from the script.
    server.settings().conversionMemoryBytes = 256 << 20;
    const QString modest = upload("notes.pdf", "%PDF-1.4", {{"userID", idOf("ann")}}).text().mid(4);
    EXPECT_TRUE(waitUntil([&] { return status(modest, idOf("ann")).contains("<count>1<"); }));
}

TEST_F(StandInConversion, PagesFillTheRoomsStorageAndAConversionThatWouldPassItFails) {
    server.room("101").settings.set("totalStorageSize", 1);
    const qint64 pageBytes = 300 << 10;
    // wc runs whether or not head could finish, so the file "size" tells how much of the latest
    // page really reached the disk.
    addPages(4, QString("head -c %1 /dev/zero >\"$page\"; wc -c <\"$page\" >\"$bin/size\"").arg(pageBytes));

    // The fourth page does not fit, and the converter cannot write more than the room has left, and a byte.
    const QString tooLong = upload("notes.pdf", "%PDF-1.4", {{"userID", idOf("ann")}}).text().mid(4);
    ASSERT_TRUE(waitUntil([&] { return status(tooLong, idOf("ann")).contains("<result>"); }));
    EXPECT_THAT(status(tooLong, idOf("ann")).toStdString(), HasSubstr("<result>The room's storage is full.<"));
    // 1,048,576 less 4,096 for the small upload and 921,600 for three pages leaves 122,880 bytes,
    // too few for a page of 307,200. The one byte more lets an overflow be told from a page that
    // fits exactly.
    const qint64 left = (1 << 20) - 4096 - 3 * pageBytes;
    EXPECT_LE(contentsOf(bin("size")).trimmed().toLongLong(), left + 1);
    EXPECT_THAT(stored(), IsEmpty());
    // A failed conversion gives back the space of the upload as well as that of the pages already
    // made.
    EXPECT_EQ(usedMB(), 0);

    // In the uploader's language; two pages fit, and count.
    const QString chinese = upload("notes.pdf", "%PDF-1.4", {{"userID", idOf("ann")}, {"lang", "zh_CN"}}).text().mid(4);
    ASSERT_TRUE(waitUntil([&] { return status(chinese, idOf("ann")).contains("<result>"); }));
    // The status request names no language, so the one given with the upload has to stay with the
    // job.
    EXPECT_THAT(status(chinese, idOf("ann")).toStdString(), HasSubstr(Storage::FULL_ZH));
    addPages(2, QString("head -c %1 /dev/zero >\"$page\"").arg(pageBytes));
    const QString fits = upload("notes.pdf", "%PDF-1.4", {{"userID", idOf("ann")}}).text().mid(4);
    ASSERT_TRUE(waitUntil([&] { return status(fits, idOf("ann")).contains("<count>2<"); }));
    // The upload itself and its two pages: 4,096 and 614,400 bytes, together 0.59 MB.
    EXPECT_EQ(stored().size(), 3);
    EXPECT_EQ(usedMB(), 0.59);
}

TEST_F(StandInConversion, ADeletedFileGoesWithItsPagesOnceItsOwnersRecordIsGone) {
    addPages(2, "echo page >\"$page\"");
    const QString job = upload("notes.pdf", "%PDF-1.4", {{"userID", idOf("ann")}}).text().mid(4);
    ASSERT_TRUE(waitUntil([&] { return status(job, idOf("ann")).contains("<count>2<"); }));
    static const QRegularExpression URL("<url>([^<]*)</url>");
    const QString url = URL.match(QString::fromUtf8(status(job, idOf("ann")))).captured(1);
    join("bob");
    // Saves a record that names the converted file under the given account and returns its id.
    // Several records may name the same address.
    const auto record = [&](const QString& account) {
        return proxyAs(account, "saveUploadFile", {{"fileName", "Notes"}, {"fileType", "pdf"}, {"url", url}})["id"]
            .toString();
    };
    const QString anns = record("ann");
    const QString bobs = record("bob");
    const qint64 used = server.service().storage.used("101");
    ASSERT_EQ(stored().size(), 3);

    // While another record names the address, the files stay; and the last record, if it is not the uploader's,
    // frees nothing either.
    EXPECT_EQ(proxyAs("ann", "deleteUploadFile", {{"id", anns}})["result"], "Success");
    EXPECT_EQ(proxyAs("bob", "deleteUploadFile", {{"id", bobs}})["result"], "Success");
    EXPECT_EQ(stored().size(), 3);
    EXPECT_EQ(server.service().storage.used("101"), used);

    // The files are still there, so the uploader can record them again. Deleting this record meets
    // both conditions at once: she is the uploader, and no other record names the address.
    const QString second = record("ann");
    EXPECT_EQ(proxyAs("ann", "deleteUploadFile", {{"id", second}})["result"], "Success");
    EXPECT_THAT(stored(), IsEmpty());
    EXPECT_EQ(server.service().storage.used("101"), 0);
}

} // namespace
} // namespace parlobox::devserver
