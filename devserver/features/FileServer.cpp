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

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <deque>
#include <map>
#include <memory>

namespace parlobox::devserver {

namespace {

const QStringList ALLOWED_TYPES{"jpg", "gif", "png", "flv", "mp3",  "mp4",  "f4v",
                                "pdf", "ppt", "doc", "xls", "pptx", "docx", "xlsx"};
const QStringList OFFICE_TYPES{"ppt", "doc", "xls", "pptx", "docx", "xlsx"};
const QStringList PAGE_TYPES{"png", "jpg"};

constexpr double MEGABYTE = 1024.0 * 1024.0;
constexpr int DEFAULT_STORAGE_CYCLE = 30;
constexpr int PAGE_DPI = 96;

/// The client's words become part of a path, so only harmless characters are kept.
QString nameSafe(QString text) {
    static const QRegularExpression UNSAFE("[^A-Za-z0-9_-]");
    return text.remove(UNSAFE).left(40);
}

/// Between fork and exec, so nothing but system calls. A limit that the server itself runs under stays.
bool lowerLimit(decltype(RLIMIT_AS) resource, rlim_t most) {
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0)
        return false;
    limit.rlim_cur = std::min(limit.rlim_cur, most);
    limit.rlim_max = std::min(limit.rlim_max, most);
    return ::setrlimit(resource, &limit) == 0;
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
    /// Whose storage its files fill.
    QString roomID;
    /// The uploader's, for the reason of a failure that the room's storage causes.
    QString lang;
    QString fileName; ///< As the client named it, without its extension.
    QString fileType;
    QString pageType;
    QString relative; ///< Of the stored file, below the upload folder.
    int totalPage = 0;
    int curPage = 0;
    int count = 0; ///< Pages made; above 0 once the file is ready.
    QString failure;
    /// Between leaving the queue and its end.
    bool isConverting = false;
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
    /// Deletes an upload that the room's register no longer lists, with its pages.
    void discard(const QString& roomID, const QString& ownerID, const QString& url);

    /// A stored file below one of the server's folders, by the path under which it is served; 404 for anything
    /// else. Media and downloads both come through here, with ranges and the media pace of the settings.
    Response storedFile(const QString& servedPath, const Request& request) const;

private:
    Response upload(const Request& request);
    Response status(const Request& request) const;
    /// The room in which the user is, and which the form names when it names one; empty when there is none.
    QString roomOf(const QString& userID, const QString& roomID);

    /// Conversions wait their turn, so that only a few converters run at once.
    void enqueue(const QString& id);
    void startWaiting();
    void ended(Job& job);

    void convert(const QString& id);
    void convertPdf(const QString& id, const QString& pdf);
    void convertPage(const QString& id, const QString& pdf, int page);
    void convertOffice(const QString& id);
    void finish(const QString& id, int count);
    void fail(const QString& id, const QString& reason);
    Job* job(const QString& id);
    QString pathOf(const QString& relative) const { return m_folder + '/' + relative; }
    /// The upload and all that its conversion wrote.
    QStringList filesOf(const Job& job) const;
    /// Counts the job's files against its room's storage; false when they no longer fit.
    bool countFiles(const Job& job);
    /// Runs a step of the job's conversion; `done` gets its output, or nothing when it did not end well or in time.
    void start(const QString& id, const QString& program, const QStringList& arguments,
               const std::function<void(std::optional<QByteArray>)>& done);
    void endOverdue(const QString& id, QProcess& process);

    Service& m_service;
    const QString m_folder;
    std::map<QString, Job> m_jobs;
    std::deque<QString> m_waiting;
    int m_converting = 0;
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
    const QString roomID = owner.isEmpty() ? QString() : roomOf(owner, request.form.value("roomID"));
    if (!file || roomID.isEmpty())
        return Response::text("");

    const QFileInfo named(file->fileName);
    const QString type = named.suffix().toLower();
    if (!ALLOWED_TYPES.contains(type) || !m_service.storage.fits(roomID, file->content.size()))
        return Response::text("");

    const QString id = QUuid::createUuid().toString(QUuid::Id128);
    QStringList path{nameSafe(request.form.value("saveFolder")), nameSafe(roomID), nameSafe(owner), id + '.' + type};
    path.removeAll(QString());
    const QString relative = path.join('/');
    if (!file->content.saveAs(pathOf(relative)))
        return Response::text("");
    m_service.storage.keep(roomID, pathOf(relative));

    const QString pageType = request.form.value("converType").toLower();
    m_jobs[id] = {.owner = owner,
                  .roomID = roomID,
                  .lang = request.form.value("lang"),
                  .fileName = named.completeBaseName(),
                  .fileType = type,
                  .pageType = PAGE_TYPES.contains(pageType) ? pageType : "png",
                  .relative = relative};
    if (type == u"pdf" || OFFICE_TYPES.contains(type))
        enqueue(id);
    else
        finish(id, 1); // pictures and media are used as they are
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

// Only a client in a room uploads, and it names itself; the room, when it names one, must be its own. A client whose
// room does not send its id uploads into the room that he is in (the first, should he be in several), so that no
// upload escapes every room's storage.
QString FileServer::roomOf(const QString& userID, const QString& roomID) {
    if (!roomID.isEmpty()) {
        Room* room = m_service.rooms.find(roomID);
        return room && room->member(userID) ? roomID : QString();
    }
    const auto found =
        std::ranges::find_if(m_service.rooms, [&](Room& room) { return room.member(userID) != nullptr; });
    return found == m_service.rooms.end() ? QString() : found->id();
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
    const auto inMB = [](qint64 bytes) { return std::round(double(bytes) / MEGABYTE * 100) / 100; };
    const double total = inMB(m_service.storage.capacity(roomID));
    const double used = inMB(m_service.storage.used(roomID));
    Object reply{{"totalStorageSize", total},
                 {"usedStorageSize", used},
                 {"storageCycle", call.room->settings["storageCycle"].isAbsent()
                                      ? DEFAULT_STORAGE_CYCLE
                                      : call.room->settings["storageCycle"].toInt()}};
    if (used + toNumber(call.value("fileSize")) > total)
        return merged(reply, call.refusal(Storage::FULL, Storage::FULL_ZH));
    return merged(reply, ProxyCall::success());
}

// Only an upload that is done: one that is still converting is not in the register yet.
void FileServer::discard(const QString& roomID, const QString& ownerID, const QString& url) {
    const QString prefix = "/fserver/files/";
    const QString path = QUrl(url).path();
    if (!path.startsWith(prefix))
        return;
    const auto found = std::ranges::find_if(m_jobs, [&](const auto& entry) {
        const Job& job = entry.second;
        return job.relative == path.mid(prefix.size()) && job.roomID == roomID && job.owner == ownerID && job.count > 0;
    });
    if (found == m_jobs.end())
        return;
    for (const QString& file : filesOf(found->second))
        m_service.storage.remove(file);
    m_jobs.erase(found);
}

Job* FileServer::job(const QString& id) {
    const auto found = m_jobs.find(id);
    return found == m_jobs.end() ? nullptr : &found->second;
}

void FileServer::enqueue(const QString& id) {
    m_waiting.push_back(id);
    startWaiting();
}

// The time limit counts from here, so that a conversion's wait is not held against it.
void FileServer::startWaiting() {
    while (m_converting < std::max(1, m_service.settings.maxConversions) && !m_waiting.empty()) {
        const QString id = m_waiting.front();
        m_waiting.pop_front();
        Job& job = m_jobs.at(id);
        job.isConverting = true;
        job.deadline = m_service.clock.elapsed() + m_service.settings.conversionTimeLimit;
        ++m_converting;
        convert(id);
    }
}

void FileServer::ended(Job& job) {
    if (!std::exchange(job.isConverting, false))
        return;
    --m_converting;
    startWaiting();
}

void FileServer::convert(const QString& id) {
    const Job& job = m_jobs.at(id);
    if (job.fileType == u"pdf")
        convertPdf(id, pathOf(job.relative));
    else
        convertOffice(id);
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
    if (Job* job = this->job(id)) {
        job->count = count;
        ended(*job);
    }
}

// What the conversion made is of no use to anybody, and the upload would only fill the room's storage.
void FileServer::fail(const QString& id, const QString& reason) {
    Job* job = this->job(id);
    if (!job || !job->failure.isEmpty())
        return;
    job->failure = job->isOverdue ? "The conversion took too long." : reason;
    for (const QString& path : filesOf(*job))
        m_service.storage.remove(path);
    ended(*job);
}

QStringList FileServer::filesOf(const Job& job) const {
    const QDir folder = QFileInfo(pathOf(job.relative)).dir();
    const QString id = QFileInfo(job.relative).completeBaseName();
    QStringList paths;
    for (const QString& name : folder.entryList({'*' + id + '*'}, QDir::Files | QDir::Hidden))
        paths << folder.filePath(name);
    return paths;
}

bool FileServer::countFiles(const Job& job) {
    for (const QString& path : filesOf(job))
        m_service.storage.keep(job.roomID, path);
    return m_service.storage.used(job.roomID) <= m_service.storage.capacity(job.roomID);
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
    // Whatever the converter writes may take the room's free storage and one byte more, which tells that it did not
    // fit; a converter that reaches either limit is ended by the system.
    const rlim_t fileBytes =
        rlim_t(std::max<qint64>(0, m_service.storage.capacity(job->roomID) - m_service.storage.used(job->roomID)) + 1);
    const rlim_t memoryBytes = rlim_t(m_service.settings.conversionMemoryBytes);
    process->setChildProcessModifier([fileBytes, memoryBytes] {
        // A group of its own, so that whatever the converter starts in turn ends with it; the limits pass to those too.
        ::setpgid(0, 0);
        if (!lowerLimit(RLIMIT_FSIZE, fileBytes) || !lowerLimit(RLIMIT_AS, memoryBytes))
            ::_exit(127);
    });
    m_service.clock.after(left, process, [weak = weak_from_this(), id, process] {
        if (const auto self = weak.lock())
            self->endOverdue(id, *process);
    });
    // What a step wrote counts before its outcome does, so that one that overflowed fails as such.
    const auto finished = [weak = weak_from_this(), id, done](std::optional<QByteArray> output) {
        const auto self = weak.lock();
        Job* job = self ? self->job(id) : nullptr;
        if (job && !self->countFiles(*job))
            return self->fail(id, job->lang.startsWith("zh") ? Storage::FULL_ZH : Storage::FULL);
        done(std::move(output));
    };
    QObject::connect(process, &QProcess::finished, process,
                     [process, finished](int exitCode, QProcess::ExitStatus exitStatus) {
                         process->deleteLater();
                         // pdftoppm says only here that a page did not fit into its memory, and then ends well,
                         // with an empty picture.
                         const bool ok = exitStatus == QProcess::NormalExit && exitCode == 0 &&
                                         !process->readAllStandardError().contains("Out of memory");
                         finished(ok ? std::optional(process->readAllStandardOutput()) : std::nullopt);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, finished](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            process->deleteLater();
            finished(std::nullopt);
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
    service.discardUpload = [weak = std::weak_ptr(server)](const QString& roomID, const QString& ownerID,
                                                           const QString& url) {
        if (const auto self = weak.lock())
            self->discard(roomID, ownerID, url);
    };
}

} // namespace parlobox::devserver
