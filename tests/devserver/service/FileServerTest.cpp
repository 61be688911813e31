#include "tests/support/server/ServerFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>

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
    FileServing() { ann = &join("ann"); }

    /// Sent as the client sends it; the reply is "job=ID", or empty when the server refuses.
    HttpReply upload(const QString& fileName, const QByteArray& bytes, const Form& form) {
        const QString path = m_files.filePath(fileName);
        EXPECT_TRUE(Blob(bytes).saveAs(path));
        return fetch({.url = server.httpUrl("/fserver/run"),
                      .method = HttpMethod::Post,
                      .form = Form{{"saveFolder", "courseware"}, {"conver", "1"}}.merge(form),
                      .upload = HttpUpload{.path = path}});
    }

    QByteArray status(const QString& job, const QString& userID) {
        return fetch({.url = server.httpUrl("/fserver/run"),
                      .form = {{"action", "checkShareFileStatus"}, {"job", job}, {"userID", userID}}})
            .body;
    }

    /// Every file that the server keeps for uploads.
    QStringList stored() {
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
    EXPECT_EQ(stored().size(), 3);

    // A user who has left uploads no more.
    ann->connection.close();
    ASSERT_TRUE(waitUntil([&] { return !server.room("101").member(idOf("ann")); }));
    EXPECT_EQ(upload("map.png", "picture", {{"userID", idOf("ann")}}).text(), "");
}

TEST_F(FileServing, RefusesAnOversizedBodyBeforeReadingIt) {
    // Above the default, announced and never sent: the answer comes at once, and no "100 Continue" before it.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.service().http.port());
    socket.write("POST /fserver/run HTTP/1.1\r\nHost: 127.0.0.1\r\nExpect: 100-continue\r\nContent-Length: " +
                 QByteArray::number(server.settings().maxBodyBytes + 1) + "\r\n\r\n");
    QByteArray answer;
    ASSERT_TRUE(waitUntil([&] { return (answer += socket.readAll()).contains("\r\n\r\n"); }));
    EXPECT_THAT(answer.toStdString(), StartsWith("HTTP/1.1 413"));

    server.settings().maxBodyBytes = 4000;
    const HttpReply tooLarge = upload("clip.mp4", QByteArray(5000, 'x'), {{"userID", idOf("ann")}});
    EXPECT_FALSE(tooLarge.ok);
    EXPECT_THAT(stored(), IsEmpty());
    EXPECT_THAT(upload("clip.mp4", QByteArray(3000, 'x'), {{"userID", idOf("ann")}}).text().toStdString(),
                StartsWith("job="));
}

/// Converters that never end, found before the real ones. Each writes where a real one writes, and tells its
/// process id and that of a child of its own.
class StuckConversion : public FileServing {
protected:
    StuckConversion() : m_path(qgetenv("PATH")) {
        const QString tell = QString("echo $$ >'%1/pid'; sleep 30 & echo $! >'%1/child'; ").arg(m_bin.path());
        addProgram("pdfinfo", "echo 'Pages: 2'");
        addProgram("pdftoppm", "for last; do :; done; echo part >\"$last.png\"; " + tell + "wait");
        addProgram("soffice", "name=$(basename \"$6\"); echo part >\"$5/${name%.*}.pdf\"; " + tell + "wait");
        qputenv("PATH", m_bin.path().toUtf8() + ':' + m_path);
        server.settings().conversionTimeLimit = 50ms;
    }
    ~StuckConversion() override { qputenv("PATH", m_path); }

    /// Its id, once it is running.
    qint64 converter(const char* which) {
        const QString path = m_bin.filePath(which);
        EXPECT_TRUE(waitUntil([&] { return contentsOf(path).endsWith('\n'); }));
        return contentsOf(path).trimmed().toLongLong();
    }
    void forgetConverters() {
        for (const char* which : {"pid", "child"})
            QFile::remove(m_bin.filePath(which));
    }

    static bool hasEnded(qint64 pid) {
        const QByteArray stat = contentsOf(QString("/proc/%1/stat").arg(pid));
        return stat.isEmpty() || stat.mid(stat.lastIndexOf(')') + 2, 1) == "Z";
    }

private:
    void addProgram(const QString& name, const QString& script) {
        QFile program(m_bin.filePath(name));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\n" + script.toUtf8() + '\n');
        program.setPermissions(program.permissions() | QFile::ExeOwner);
    }

    QTemporaryDir m_bin;
    const QByteArray m_path;
};

TEST_F(StuckConversion, EndsAfterTheTimeLimitAsAFailureAndLeavesNothing) {
    for (const char* name : {"notes.pdf", "notes.docx"}) {
        SCOPED_TRACE(name);
        const QString job = upload(name, "%PDF-1.4", {{"userID", idOf("ann")}}).text().mid(4);
        ASSERT_FALSE(job.isEmpty());
        const qint64 pid = converter("pid");
        const qint64 child = converter("child");

        clock.advance(49ms);
        QCoreApplication::processEvents();
        EXPECT_THAT(status(job, idOf("ann")).toStdString(), testing::Not(HasSubstr("<result>")));
        EXPECT_FALSE(hasEnded(pid));

        clock.advance(1ms);
        EXPECT_TRUE(waitUntil([&] { return status(job, idOf("ann")).contains("<result>"); }, 5s));
        EXPECT_THAT(status(job, idOf("ann")).toStdString(), HasSubstr("took too long"));
        EXPECT_TRUE(waitUntil([&] { return hasEnded(pid) && hasEnded(child); }, 5s));
        EXPECT_THAT(stored(), IsEmpty());
        forgetConverters();
    }
}

} // namespace
} // namespace parlobox::devserver
