/*
 * Takes one chosen file through a chain of asynchronous steps, with the state field marking the
 * current one. Choosing checks type and size; pressing upload asks for storage, posts the file,
 * then polls the file server until it reports a page count, and lastly registers the record
 * through the library and announces it. Failures return the state to Chosen, where another press
 * can retry, or reset the window. The timer and the transfer handle are shared by the steps, and
 * reset stops both.
 */
#include "client/files/Upload.h"

#include "client/core/Core.h"
#include "client/core/StringUtil.h"
#include "client/library/Library.h"

#include <QFileInfo>
#include <QUrl>

#include <cmath>

namespace parlobox {

namespace {

const QStringList SUFFIX_ALLOW_TYPES{"jpg", "gif", "png", "flv", "mp3",  "mp4",  "f4v",
                                     "pdf", "ppt", "doc", "xls", "pptx", "docx", "xlsx"};
const QStringList SUFFIX_REPLACE_NOT_SHARE_FILE{"jpg", "gif", "png", "flv", "mp3", "mp4", "f4v"};

/// A size in MB of 1024 × 1024 bytes, to the nearest hundredth.
double megabytes(qint64 bytes) {
    return std::floor(double(bytes) / (1024.0 * 1024.0) * 100 + 0.5) / 100;
}

bool sameServer(const QUrl& a, const QUrl& b) {
    return a.isValid() && b.isValid() && a.scheme() == b.scheme() && a.host() == b.host() &&
           a.port(a.scheme() == u"https" ? 443 : 80) == b.port(b.scheme() == u"https" ? 443 : 80);
}

} // namespace

Upload::Upload(Core& core, Library& library, StorageQuota& storage)
    : m_core(core), m_library(library), m_storage(storage), m_timer(core.clock) {
    // An upload belongs to the stay in which it began.
    connect(&core.stay, &Stay::ended, this, [this] {
        // The reset comes first: it cancels the transfer, which close alone would leave running.
        reset();
        close();
    });
    connect(&core.notices, &Notices::closeWin, this, &Upload::close);
}

// Leaves the state and the chosen file alone, but empties the name. A conversion that finishes
// after that takes the name from the server's reply, as ready shows.
void Upload::show() {
    m_storage.checkDirSize(m_core.stay.scope(), {}, 0, false);
    cbPublicFile = m_core.model.config.defaultPublicFile != 0;
    proc = 0;
    lblFileSize = QString();
    fileName = QString();
    m_totalPage = 1;
    isOpen = true;
}

void Upload::close() {
    lblBar = QString();
    lblFileSize = QString();
    isOpen = false;
    m_timer.stop();
    // With the poll stopped nothing would ever leave Converting, and canUpload would stay false;
    // Chosen lets the user start again.
    if (state() == State::Converting)
        state = State::Chosen;
}

// Keeps the chosen file and chosenName; only refuse forgets those. The upload button still stays
// off, because canUpload also needs a fileName.
void Upload::reset() {
    m_timer.stop();
    m_transfer.cancel();
    lblBar = QString();
    lblFileSize = QString();
    proc = 0;
    fileName = QString();
    state = State::Idle;
}

bool Upload::mayBrowse() {
    if (!m_core.model.isSelf(m_core.model.live.currentShareScreenUser()))
        return true;
    emit m_core.notices.toast(m_core.lang.getString("UIFileUploadWin_CancelSharedDesktop"));
    return false;
}

void Upload::refuse(const QString& message) {
    emit m_core.notices.toast(message);
    // A refused file must not go up by a later press.
    m_file.reset();
    chosenName = QString();
    reset();
}

// Records the file before testing it, as the tests read its size and type; a failed test goes
// through refuse, which drops it again.
void Upload::onSelectHandle(const QString& path) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    m_file = Chosen{path, name, info.size()};
    chosenName = name;
    // Without a dot the whole name is taken as the type, so "README" is tested as "readme" and
    // refused.
    m_fileType = name.mid(name.lastIndexOf('.') + 1).toLower();
    const Lang& lang = m_core.lang;
    if (!SUFFIX_ALLOW_TYPES.contains(m_fileType))
        return refuse("[." + m_fileType + "]" +
                      lang.getStrings("UIFileUploadWin_EnterCorrectFormat", SUFFIX_ALLOW_TYPES.join(',')));

    const double size = megabytes(m_file->size);
    if (m_storage.isAccounted()) {
        // One MB is held back: with 100 in total and 95.5 used, 3.5 is free, so a file of 3.5 MB
        // passes and one of 3.51 is refused.
        const double free = m_storage.totalStorageSize() - m_storage.usedStorageSize() - 1;
        if (size > free)
            return refuse(lang.getStrings("UIFileUploadWin_OverSize", free));
    } else if (size > m_core.model.config.uploadMaxSize) {
        return refuse(lang.getStrings("UIFileUploadWin_OverSize", m_core.model.config.uploadMaxSize));
    }
    lblFileSize = lang.getStrings("UIFileUploadWin_FileSize", name, size);
    // The suggested name loses every '&' and its extension: "R&D plan.pdf" is offered as "RD
    // plan". The file itself is still sent under its full name.
    QString shown = name;
    shown.remove('&');
    if (const auto dot = shown.lastIndexOf('.'); dot >= 0)
        shown.truncate(dot);
    fileName = shown;
    state = State::Chosen;
}

bool Upload::canUpload() const {
    const State now = state();
    return !chosenName().isEmpty() && !fileName().isEmpty() && (now == State::Idle || now == State::Chosen);
}

void Upload::checkUploadSize() {
    if (!m_file || state() == State::Checking || state() == State::Uploading)
        return;
    // Set before the call, so that a callback that runs at once has the last word on the state.
    // The second callback gives the button back when the check fails.
    state = State::Checking;
    m_storage.checkDirSize(
        m_core.stay.scope(), [this] { send(); }, megabytes(m_file->size), true, [this] { state = State::Chosen; });
}

void Upload::send() {
    // Tested again because the name could be edited while the storage check was under way.
    if (fileName().isEmpty() || fileName() == m_core.lang.getString("UIFileUploadWin_LocalFileName")) {
        state = State::Chosen;
        return;
    }
    // The file may have been moved or locked since it was chosen.
    if (!QFileInfo(m_file->path).isReadable()) {
        emit m_core.notices.toast(m_core.lang.getString("UIFileUploadWin_UploadFailed"));
        return reset();
    }
    const QmliveModelLocator& model = m_core.model;
    Form form{{"lang", m_core.lang.current()}};
    if (model.roomInfo.uploadRoomIDFlag == 1)
        form.set("roomID", model.room().id());
    form.merge({{"userID", model.self().id()},
                {"saveFolder", "courseware"},
                {"conver", "1"},
                {"converType", model.config.converType.mid(1)},
                {"fileRootDir", model.roomInfo.fileRootDir},
                {"rand", m_core.proxy.rnd()}});
    HttpRequest request{.url = model.roomInfo.fileServer,
                        .method = HttpMethod::Post,
                        .form = form,
                        .upload = HttpUpload{.path = m_file->path, .fileName = m_file->name},
                        .onProgress = [this](qint64 done, qint64 total) { onProgress(done, total); }};
    state = State::Uploading;
    proc = 0;
    lblBar = QString();
    // The handle is kept so that reset can cancel the transfer.
    m_transfer = m_core.http.send(std::move(request), m_core.stay.scope(),
                                  [this](const HttpReply& reply) { onUploaded(reply); });
}

void Upload::onProgress(qint64 done, qint64 total) {
    // Counted in bytes: a small file is 0.00 MB of 0.00 MB.
    proc = total > 0 ? int(std::min<qint64>(done * 100 / total, 100)) : 0;
    lblBar = QString();
    // Documents are converted after the upload and media are not, so the conversion text is shown
    // for documents alone.
    if (proc() == 100 && !SUFFIX_REPLACE_NOT_SHARE_FILE.contains(m_fileType))
        lblBar = m_core.lang.getString("UIFileUploadWin_DocumentConverted");
}

// Keeps the chosen file and its name, so that the same file can be sent again. The bar always gets
// the text; a toast is shown only if one was passed.
void Upload::failed(const QString& key, const QString& toast) {
    state = State::Chosen;
    lblBar = m_core.lang.getString(key);
    if (!toast.isEmpty())
        emit m_core.notices.toast(toast);
}

void Upload::onUploaded(const HttpReply& reply) {
    if (!reply.ok)
        return failed("UIFileUploadWin_UploadFailed");
    // The body of the upload's reply is the reference to the conversion, from which statusAddress
    // builds the address to poll. An empty one leaves nothing to ask about.
    m_jsessionid = reply.text().trimmed();
    if (m_jsessionid.isEmpty())
        return failed("UIFileUploadWin_UploadFailed", m_core.lang.getString("UIFileUploadWin_UploadFailed"));
    m_statusUrl = statusAddress(m_jsessionid);
    if (m_statusUrl.isEmpty()) {
        emit m_core.notices.toast(m_core.lang.getString("UIFileUploadWin_UploadFailed"));
        return reset();
    }
    proc = 100;
    if (!SUFFIX_REPLACE_NOT_SHARE_FILE.contains(m_fileType))
        lblBar = m_core.lang.getString("UIFileUploadWin_DocumentConverted");
    // Media pass through this state as well: the poll also fetches the final address and type for
    // them.
    state = State::Converting;
    m_timer.start(STATUS_INTERVAL, [this] { poll(); });
}

QString Upload::statusAddress(const QString& jsessionid) const {
    const QString& fileServer = m_core.model.roomInfo.fileServer;
    QString address;
    if (const auto query = fileServer.indexOf('?'); query >= 0)
        address = QString(fileServer).insert(query, jsessionid);
    else if (jsessionid.contains(';'))
        address = fileServer + '?' + jsessionid.mid(1);
    else
        address = fileServer + '?' + jsessionid;
    // The reply is only a reference: it must not send the user's details anywhere else.
    return sameServer(QUrl(address), QUrl(fileServer)) ? address : QString();
}

void Upload::poll() {
    const QmliveModelLocator& model = m_core.model;
    const Form form{{"action", "checkShareFileStatus"},
                    {"lang", m_core.lang.current()},
                    {"userID", model.self().id()},
                    {"userParameter", m_core.proxy.encodeChinese(model.launch.userParameter)},
                    {"rnd", m_core.proxy.rnd()}};
    m_core.http.get(m_statusUrl, form, m_core.stay.scope(), [this](const HttpReply& reply) { onStatus(reply); });
}

void Upload::onStatus(const HttpReply& reply) {
    if (!reply.ok) {
        m_timer.stop();
        return failed("UIFileUploadWin_UploadFailed");
    }
    const XmlElement root = ProxyReply::read(reply).root;
    // On this request a non-empty result reports a failed conversion, so the upload is given up.
    if (!root.text("result").isEmpty()) {
        emit m_core.notices.toast(m_core.lang.getString("UIFileUploadWin_UploadOpenOfficeException"));
        return reset();
    }
    // A total of pages means that conversion is still going on, and it wins over a count in the
    // same reply. With neither, nothing changes and the next poll asks again.
    if (const double totalPage = toNumber(root.text("totalPage")); totalPage > 0) {
        m_curPage = toNumber(root.text("curPage"));
        m_totalPage = totalPage;
        lblBar = m_core.lang.getStrings("UIFileUploadWin_DocumentConvertedTotal", m_curPage, m_totalPage);
    } else if (toNumber(root.text("count")) > 0) {
        ready(root);
    }
}

void Upload::ready(const XmlElement& root) {
    auto file = std::make_shared<ShareFile>();
    file->userID = m_core.model.self().id();
    // A name that is empty or still the prompt is no choice of the user's, so the server's name is
    // used.
    const bool named = !fileName().isEmpty() && fileName() != m_core.lang.getString("UIFileUploadWin_LocalFileName");
    file->fileName = named ? fileName() : root.text("fileName");
    file->fileType = root.text("fileType");
    file->url = replaceRepeatBackslash(root.text("url"));
    file->count = toNumber(root.text("count"));
    file->publicFile = cbPublicFile() ? 1 : 0;
    m_totalPage = file->count();
    // Replies to requests sent before this one may still come; only the first registers.
    if (!m_timer.isRunning())
        return;
    // Must come before close, which turns Converting into Chosen and would enable the button
    // during registration; registerFile has moved the state to Registering by then. The closing
    // text is set last because close clears the bar.
    registerFile(file);
    m_timer.stop();
    close();
    lblBar = m_core.lang.getString("UIFileUploadWin_UploadComplete");
}

void Upload::registerFile(const ShareFilePtr& file) {
    state = State::Registering;
    // The request names the page type; the announced record leaves it unset, for the room's default.
    m_library.saveUploadFile(
        file,
        [this, file](const ProxyReply& reply) {
            if (!reply.succeeded()) {
                // The file and its name stay, so the user can try again; a reply that never came
                // brings no toast.
                state = State::Chosen;
                if (reply.answered())
                    emit m_core.notices.toast(reply.resultInfo());
                return;
            }
            m_library.announce(ShareFileEvent::SHARE_FILE_ADD_EVENT, file);
            emit m_core.notices.toast(m_core.lang.getString("UIFileUploadWin_UploadComplete"));
            reset();
        },
        m_core.model.config.converType.mid(1));
}

} // namespace parlobox
