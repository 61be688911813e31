// The file server: uploads, their conversion into page pictures, the status of a conversion, downloads, and the
// storage that a room may fill.

#include "devserver/core/Service.h"
#include "devserver/http/MediaFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>

#include <unistd.h>

#include <csignal>
#include <map>
#include <memory>

namespace parlobox::devserver {

namespace {

const QStringList ALLOWED_TYPES{"jpg", "gif", "png", "flv", "mp3",  "mp4",  "f4v",
                                "pdf", "ppt", "doc", "xls", "pptx", "docx", "xlsx"};
const QStringList OFFICE_TYPES{"ppt", "doc", "xls", "pptx", "docx", "xlsx"};
const QStringList PAGE_TYPES{"png", "jpg"};

constexpr double MEGABYTE = 1024.0 * 1024.0;
/// A room with a storage account and no size of its own gets this many MB.
constexpr double DEFAULT_STORAGE_MB = 1024;
constexpr int DEFAULT_STORAGE_CYCLE = 30;
constexpr int PAGE_DPI = 96;

/// The client's words become part of a path, so only harmless characters are kept.
QString nameSafe(QString text) {
    static const QRegularExpression UNSAFE("[^A-Za-z0-9_-]");
    return text.remove(UNSAFE).left(40);
}

QString officeProgram() {
    for (const char* name : {"soffice", "libreoffice"})
        if (QString path = QStandardPaths::findExecutable(name); !path.isEmpty())
            return path;
    return {};
}

/// One uploaded file, from its arrival to the end of its conversion.
struct Job {
    QString owner;
    QString fileName; ///< As the client named it, without its extension.
    QString fileType;
    QString pageType;
    QString relative; ///< Of the stored file, below the upload folder.
    int totalPage = 0;
    int curPage = 0;
    int count = 0; ///< Pages made; above 0 once the file is ready.
    QString failure;
    /// On the server's clock: when the conversion, all its steps together, has taken too long.
    Milliseconds deadline{};
    bool isOverdue = false;
};

class FileServer : public std::enable_shared_from_this<FileServer> {
public:
    FileServer(Service& service, QString folder) : m_service(service), m_folder(std::move(folder)) {}
    FileServer(const FileServer&) = delete;
    FileServer& operator=(const FileServer&) = delete;
    ~FileServer();

    Response run(const Request& request);
    Response download(const Request& request) const;
    Object checkDirSize(const ProxyCall& call) const;

    /// A stored file below one of the server's folders, by the path under which it is served; 404 for anything
    /// else. Media and downloads both come through here, with ranges and the media pace of the settings.
    Response storedFile(const QString& servedPath, const Request& request) const;

private:
    Response upload(const Request& request);
    Response status(const Request& request) const;
    bool isInRoom(const QString& userID, const QString& roomID);

    bool hasStorageAccount(const QString& roomID) const;
    double storageMB(const QString& roomID) const;
    double usedMB(const QString& roomID) const;

    void convert(const QString& id);
    void convertPdf(const QString& id, const QString& pdf);
    void convertPage(const QString& id, const QString& pdf, int page);
    void convertOffice(const QString& id);
    void finish(const QString& id, int count);
    void fail(const QString& id, const QString& reason);
    Job* job(const QString& id);
    QString pathOf(const QString& relative) const { return m_folder + '/' + relative; }
    /// Runs a step of the job's conversion; `done` gets its output, or nothing when it did not end well or in time.
    void start(const QString& id, const QString& program, const QStringList& arguments,
               const std::function<void(std::optional<QByteArray>)>& done);
    void endOverdue(const QString& id, QProcess& process);

    Service& m_service;
    const QString m_folder;
    std::map<QString, Job> m_jobs;
    /// Conversions end with the server.
    QObject m_processes;
};

Response FileServer::run(const Request& request) {
    if (request.form.value("action") == u"checkShareFileStatus")
        return status(request);
    if (request.method == "POST")
        return upload(request);
    return Response::error(400);
}

// The reply is the reference that the client puts into its status address; an empty one says that it failed.
Response FileServer::upload(const Request& request) {
    const UploadedFile* file = nullptr;
    for (const UploadedFile& each : request.files)
        if (each.field == u"Filedata")
            file = &each;
    const QString owner = request.form.value("userID");
    if (!file || owner.isEmpty() || !isInRoom(owner, request.form.value("roomID")))
        return Response::text("");

    const QFileInfo named(file->fileName);
    const QString type = named.suffix().toLower();
    if (!ALLOWED_TYPES.contains(type))
        return Response::text("");
    const QString roomID = nameSafe(request.form.value("roomID"));
    if (!roomID.isEmpty() && hasStorageAccount(roomID) &&
        usedMB(roomID) + double(file->content.size()) / MEGABYTE > storageMB(roomID))
        return Response::text("");

    const QString id = QUuid::createUuid().toString(QUuid::Id128);
    QStringList path{nameSafe(request.form.value("saveFolder")), roomID, nameSafe(owner), id + '.' + type};
    path.removeAll(QString());
    const QString relative = path.join('/');
    if (!file->content.saveAs(pathOf(relative)))
        return Response::text("");

    const QString pageType = request.form.value("converType").toLower();
    m_jobs[id] = {.owner = owner,
                  .fileName = named.completeBaseName(),
                  .fileType = type,
                  .pageType = PAGE_TYPES.contains(pageType) ? pageType : "png",
                  .relative = relative,
                  .deadline = m_service.clock.elapsed() + m_service.settings.conversionTimeLimit};
    convert(id);
    return Response::text("job=" + id);
}

// Any text in `result` tells the client that the conversion failed, so a good reply has none.
Response FileServer::status(const Request& request) const {
    const auto found = m_jobs.find(request.form.value("job"));
    if (found == m_jobs.end() || found->second.owner != request.form.value("userID"))
        return xmlReply({{"result", "There is no such upload."}});
    const Job& job = found->second;
    if (!job.failure.isEmpty())
        return xmlReply({{"result", job.failure}});
    if (job.count == 0)
        return xmlReply({{"totalPage", job.totalPage}, {"curPage", job.curPage}});
    return xmlReply({{"totalPage", 0},
                     {"fileName", job.fileName},
                     {"fileType", job.fileType},
                     {"url", m_service.httpUrl("/fserver/files/" + job.relative)},
                     {"count", job.count}});
}

// Only a client in a room uploads, and it names itself; the room, when it names one, must be its own.
bool FileServer::isInRoom(const QString& userID, const QString& roomID) {
    if (!roomID.isEmpty()) {
        Room* room = m_service.rooms.find(roomID);
        return room && room->member(userID);
    }
    return std::ranges::any_of(m_service.rooms, [&](Room& room) { return room.member(userID) != nullptr; });
}

Response FileServer::download(const Request& request) const {
    if (request.form.value("action") != u"download")
        return Response::error(400);
    Response response = storedFile(QUrl(request.form.value("filePath")).path(), request);
    // The client encodes the name twice, and the form has undone one of them.
    const QString fileName = QUrl::fromPercentEncoding(request.form.value("fileName").toUtf8());
    if (response.status == 200 && !fileName.isEmpty())
        response.asAttachment(fileName);
    return response;
}

Response FileServer::storedFile(const QString& servedPath, const Request& request) const {
    const std::pair<QString, QString> folders[] = {{"/fserver/files/", m_folder},
                                                   {"/photo/files/", m_service.dataDir + "/photos"}};
    for (const auto& [prefix, folder] : folders)
        if (servedPath.startsWith(prefix))
            return mediaFileIn(folder, servedPath.mid(prefix.size()), request, m_service.settings.mediaBytesPerSecond);
    return Response::error(404);
}

Object FileServer::checkDirSize(const ProxyCall& call) const {
    const QString roomID = call.room->id();
    const double total = storageMB(roomID);
    const double used = usedMB(roomID);
    Object reply{{"totalStorageSize", total},
                 {"usedStorageSize", used},
                 {"storageCycle", call.room->settings["storageCycle"].isAbsent()
                                      ? DEFAULT_STORAGE_CYCLE
                                      : call.room->settings["storageCycle"].toInt()}};
    if (used + toNumber(call.value("fileSize")) > total)
        return merged(reply, call.refusal("The room's storage is full.", "房间存储空间已满。"));
    return merged(reply, ProxyCall::success());
}

bool FileServer::hasStorageAccount(const QString& roomID) const {
    Room* room = m_service.rooms.find(roomID);
    return room && room->settings["checkDirSizeFlag"].toNumber() == 1;
}

double FileServer::storageMB(const QString& roomID) const {
    Room* room = m_service.rooms.find(roomID);
    const Value size = room ? room->settings["totalStorageSize"] : Value();
    return size.isAbsent() ? DEFAULT_STORAGE_MB : size.toNumber();
}

double FileServer::usedMB(const QString& roomID) const {
    qint64 bytes = 0;
    for (const auto& [id, job] : m_jobs)
        if (job.relative.contains('/' + roomID + '/') || job.relative.startsWith(roomID + '/'))
            bytes += QFileInfo(pathOf(job.relative)).size();
    return std::round(double(bytes) / MEGABYTE * 100) / 100;
}

Job* FileServer::job(const QString& id) {
    const auto found = m_jobs.find(id);
    return found == m_jobs.end() ? nullptr : &found->second;
}

void FileServer::convert(const QString& id) {
    const Job& job = m_jobs.at(id);
    if (job.fileType == u"pdf")
        convertPdf(id, pathOf(job.relative));
    else if (OFFICE_TYPES.contains(job.fileType))
        convertOffice(id);
    else
        finish(id, 1); // pictures and media are used as they are
}

void FileServer::convertPdf(const QString& id, const QString& pdf) {
    start(id, "pdfinfo", {pdf}, [weak = weak_from_this(), id, pdf](const std::optional<QByteArray>& output) {
        const auto self = weak.lock();
        if (!self)
            return;
        static const QRegularExpression PAGES("^Pages:\\s+(\\d+)", QRegularExpression::MultilineOption);
        const int pages = output ? PAGES.match(QString::fromUtf8(*output)).captured(1).toInt() : 0;
        if (pages <= 0)
            return self->fail(id, "The PDF file cannot be read.");
        if (Job* job = self->job(id))
            job->totalPage = pages;
        self->convertPage(id, pdf, 1);
    });
}

// One page at a time, so that the status can tell how far it has come.
void FileServer::convertPage(const QString& id, const QString& pdf, int page) {
    Job* job = this->job(id);
    if (!job)
        return;
    if (page > job->totalPage)
        return finish(id, job->totalPage);
    const QString stored = pathOf(job->relative);
    const QString prefix = stored.left(stored.size() - job->fileType.size() - 1) + '_' + QString::number(page);
    const QString page_ = QString::number(page);
    const QStringList arguments{job->pageType == u"jpg" ? "-jpeg" : "-png",
                                "-r",
                                QString::number(PAGE_DPI),
                                "-f",
                                page_,
                                "-l",
                                page_,
                                "-singlefile",
                                pdf,
                                prefix};
    start(id, "pdftoppm", arguments, [weak = weak_from_this(), id, pdf, page](const std::optional<QByteArray>& output) {
        const auto self = weak.lock();
        if (!self)
            return;
        if (!output)
            return self->fail(id, "The PDF file cannot be converted.");
        if (Job* job = self->job(id))
            job->curPage = page;
        self->convertPage(id, pdf, page + 1);
    });
}

void FileServer::convertOffice(const QString& id) {
    const QString program = officeProgram();
    if (program.isEmpty())
        return fail(id, "Office documents cannot be converted on this server.");
    const QString stored = pathOf(m_jobs.at(id).relative);
    const QString outDir = QFileInfo(stored).path();
    const QStringList arguments{"--headless", "--convert-to", "pdf", "--outdir", outDir, stored};
    start(id, program, arguments, [weak = weak_from_this(), id, stored](const std::optional<QByteArray>& output) {
        const auto self = weak.lock();
        if (!self)
            return;
        const QString pdf = QFileInfo(stored).path() + '/' + QFileInfo(stored).completeBaseName() + ".pdf";
        if (!output || !QFileInfo::exists(pdf))
            return self->fail(id, "The document cannot be converted.");
        self->convertPdf(id, pdf);
    });
}

void FileServer::finish(const QString& id, int count) {
    if (Job* job = this->job(id))
        job->count = count;
}

// What the conversion made is of no use to anybody, and the upload would only fill the room's storage.
void FileServer::fail(const QString& id, const QString& reason) {
    Job* job = this->job(id);
    if (!job)
        return;
    job->failure = job->isOverdue ? "The conversion took too long." : reason;
    const QDir folder = QFileInfo(pathOf(job->relative)).dir();
    for (const QString& name : folder.entryList({'*' + id + '*'}, QDir::Files | QDir::Hidden))
        QFile::remove(folder.filePath(name));
}

void FileServer::start(const QString& id, const QString& program, const QStringList& arguments,
                       const std::function<void(std::optional<QByteArray>)>& done) {
    Job* job = this->job(id);
    const Milliseconds left = job ? job->deadline - m_service.clock.elapsed() : 0ms;
    if (left <= 0ms) {
        if (job)
            job->isOverdue = true;
        return done(std::nullopt);
    }
    auto* process = new QProcess(&m_processes);
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    // A group of its own, so that whatever the converter starts in turn ends with it.
    process->setChildProcessModifier([] { ::setpgid(0, 0); });
    m_service.clock.after(left, process, [weak = weak_from_this(), id, process] {
        if (const auto self = weak.lock())
            self->endOverdue(id, *process);
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, done](int exitCode, QProcess::ExitStatus exitStatus) {
                         process->deleteLater();
                         const bool ok = exitStatus == QProcess::NormalExit && exitCode == 0;
                         done(ok ? std::optional(process->readAllStandardOutput()) : std::nullopt);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, done](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            process->deleteLater();
            done(std::nullopt);
        }
    });
    process->start();
}

// It then ends as a failure, through `done`.
void FileServer::endOverdue(const QString& id, QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    if (Job* job = this->job(id))
        job->isOverdue = true;
    if (const qint64 group = process.processId(); group > 0)
        ::kill(pid_t(-group), SIGKILL);
    process.kill();
}

FileServer::~FileServer() {
    for (QProcess* process : m_processes.findChildren<QProcess*>())
        if (const qint64 group = process->processId(); process->state() != QProcess::NotRunning && group > 0)
            ::kill(pid_t(-group), SIGKILL);
}

} // namespace

void addFileServer(Service& service) {
    auto server = std::make_shared<FileServer>(service, service.dataDir + "/fserver");
    QDir().mkpath(service.dataDir + "/fserver");
    service.http.route("/fserver/run", [server](const Request& request) { return server->run(request); });
    service.http.route("/fserver/fileProxy", [server](const Request& request) { return server->download(request); });
    service.http.route("/fserver/files/*",
                       [server](const Request& request) { return server->storedFile(request.path, request); });
    service.proxy.onRoom("checkDirSize", Right::Anyone,
                         [server](const ProxyCall& call) { return server->checkDirSize(call); });
}

} // namespace parlobox::devserver
