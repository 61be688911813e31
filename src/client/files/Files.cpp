/*
 * Turns what a user does with a shared file into permission checks, proxy requests and bus events.
 * Opening tries the player first and falls back to the whiteboard. Publishing, deleting, renaming
 * and registering an address share one path: build a form, call the proxy within the stay's scope
 * and, on success, announce an event through the library; a refusal ends in toastRefusal. The
 * lists are not edited here, so the announced record is what carries a change to its listeners.
 */
#include "client/files/Files.h"

#include "client/core/Core.h"
#include "client/core/FileAddresses.h"
#include "client/core/Links.h"
#include "client/core/StringUtil.h"
#include "client/library/Library.h"
#include "client/player/Player.h"
#include "client/whiteboard/Whiteboard.h"

#include <QUrl>

namespace parlobox {

namespace {

/// Used as they are, without conversion; also what a remote address may end in.
const QStringList SUFFIX_REPLACE_NOT_SHARE_FILE{"jpg", "gif", "png", "flv", "mp3", "mp4", "f4v"};

// The encoded text is plain ASCII, so fromLatin1 loses nothing.
QString percentEncoded(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

// The browser keeps a reference to upload, so upload must stay declared before it in the class:
// members are built in declaration order, whatever the order here.
Files::Files(Core& core, Library& library, Streams& streams, Player& player, Whiteboard& whiteboard)
    : core(core),
      library(library),
      upload(core, library, core.storage),
      browser(upload),
      camPhoto(core, library, streams),
      m_player(player),
      m_whiteboard(whiteboard) {}

// Tests the right itself, so it does not rely on openFromList having done so.
void Files::openShareFile(const ShareFile& item) {
    const QmliveModelLocator& model = core.model;
    if (model.self().roomAdmin() != 1 && !model.isSelf(model.live.currentMicUser()))
        return;
    if (m_player.playShareFile(item))
        return;
    // Reached when the player did not take the file. The event goes out before openDocument; the
    // other way round, its listeners could act on the document just opened.
    library.announce(ShareFileEvent::SHARE_FILE_REMOVE_CURRENT_EVENT);
    core.model.view.panel = Panel::WhiteBoard;
    m_whiteboard.openDocument(item);
}

// Passing this test is not enough: openShareFile then applies its own, which asks for roomAdmin 1
// instead of isServer.
void Files::openFromList(const ShareFile& item) {
    const QmliveModelLocator& model = core.model;
    if (model.self().isServer() || model.isSelf(model.live.currentMicUser()))
        openShareFile(item);
}

// Swaps what follows the last dot for the registered type: "report.final.doc" of type "pdf"
// becomes "report.final.pdf", and "notes" becomes "notes.pdf".
QString Files::downloadName(const ShareFile& item) {
    QString name = item.fileName().str();
    if (const auto dot = name.lastIndexOf('.'); dot >= 0)
        name.truncate(dot);
    return name + '.' + item.fileType().str();
}

// A name "a b.pdf" is "a%20b.pdf" after the first encoding and "a%2520b.pdf" after the second, so
// one decoding still leaves a valid encoded name.
QString Files::downloadAddress(const ShareFile& item) {
    // The name is encoded twice, as the file server expects; the address once, so that its own query stays whole.
    return core.model.roomInfo.fserverServlet +
           "fileProxy?action=download&fileName=" + percentEncoded(percentEncoded(downloadName(item))) +
           "&filePath=" + percentEncoded(item.url()) + "&rnd=" + core.proxy.rnd();
}

// Where the platform has a save dialog, the file's own address is used and the name is passed
// beside it; elsewhere the name travels inside the proxy address.
void Files::download(const ShareFile& item) {
    if (core.model.currentPlatform == PLATFORM_SAVE_DIALOG)
        core.links.downloadUrl(replaceNull(item.url()), downloadName(item));
    else
        core.links.downloadUrl(downloadAddress(item));
}

// Silent when no answer came, since there is then no result text to show.
void Files::toastRefusal(const ProxyReply& reply) {
    if (reply.answered() && !reply.succeeded())
        emit core.notices.toast(reply.resultInfo());
}

void Files::togglePublic(const ShareFilePtr& row) {
    // Any value other than 1 counts as private, so the first press makes such a file public.
    const int publicFile = row->publicFile() == 1 ? 0 : 1;
    const Form params{
        {"roomID", core.model.room().id()}, {"id", row->id()}, {"publicFile", QString::number(publicFile)}};
    core.proxy.call({.action = "makeUploadFile", .params = params, .asUser = true}, core.stay.scope(),
                    [this, row, publicFile](const ProxyReply& reply) {
                        if (!reply.succeeded())
                            return toastRefusal(reply);
                        // Decided by the captured value and not by the row, which may have changed
                        // while the request was under way. The announced copy keeps the row's own
                        // flag; the event type tells the new state.
                        library.announce(publicFile == 0 ? ShareFileEvent::SHARE_FILE_PRIVATE_EVENT
                                                         : ShareFileEvent::SHARE_FILE_PUBLIC_EVENT,
                                         std::make_shared<ShareFile>(*row));
                    });
}

void Files::deleteFile(const ShareFilePtr& row) {
    // Nothing is sent before the confirmation. The callbacks hold the row by shared pointer, so it
    // survives leaving the list in the meantime.
    emit core.notices.showYesAndNo(core.lang.getString("UIShareFileListItem_SureDeleteFile"), [this, row] {
        const Form params{{"roomID", core.model.room().id()}, {"id", row->id()}};
        core.proxy.call({.action = "deleteUploadFile", .params = params, .asUser = true}, core.stay.scope(),
                        [this, row](const ProxyReply& reply) {
                            if (!reply.succeeded())
                                return toastRefusal(reply);
                            library.announce(ShareFileEvent::SHARE_FILE_REMOVE_EVENT,
                                             std::make_shared<ShareFile>(*row));
                        });
    });
}

void Files::rename(const ShareFilePtr& row, const QString& fileName) {
    const Text id = row->id();
    const Form params{{"roomID", core.model.room().id()}, {"id", id}, {"fileName", core.proxy.encodeChinese(fileName)}};
    core.proxy.call({.action = "editFileName", .params = params, .asUser = true}, core.stay.scope(),
                    [this, id, fileName](const ProxyReply& reply) {
                        if (!reply.succeeded())
                            return toastRefusal(reply);
                        // The file may have left both lists meanwhile; then nobody is told.
                        if (const ShareFilePtr copy = library.getShareFile(id)) {
                            // getShareFile returned a copy, so the listed row keeps its old name
                            // here. The plain name goes in, not the encoded form that the request
                            // carried.
                            copy->fileName = fileName;
                            library.announce(ShareFileEvent::SHARE_FILE_EDIT_EVENT, copy);
                        }
                    });
}

QString Files::remoteFileType(const QString& address) const {
    // Addresses are played and shown, so no other scheme is taken, and no program either.
    if (!isMediaAddress(address) || QUrl(address).path().endsWith(".swf", Qt::CaseInsensitive))
        return {};
    QString extension = address.mid(address.lastIndexOf('.') + 1).toLower();
    if (SUFFIX_REPLACE_NOT_SHARE_FILE.contains(extension))
        return extension;
    // Without a '?' indexOf gives -1, and left(-1) keeps the whole address.
    const QString beforeQuery = address.left(address.indexOf('?')).toLower();
    if (beforeQuery.startsWith("rtmp://") || beforeQuery.startsWith("rtmpt://"))
        return "rtmp";
    // An empty piece would match every address.
    for (const QString& site : core.model.webConfig.text("http_swfUrls").split('|', Qt::SkipEmptyParts))
        if (address.contains(site))
            return "html";
    return {};
}

bool Files::saveRemoteFile(const QString& fileName, const QString& address, bool isPublic) {
    const Lang& lang = core.lang;
    for (const auto& [text, prompt] :
         {std::pair{fileName, "UIFileUploadWin_RemoteFileName"}, std::pair{address, "UIFileUploadWin_RemoteFileURL"}}) {
        // A field may still hold its prompt, which counts as empty. The name is tested first, and
        // one toast is shown for the first failure.
        if (text.isEmpty() || text == lang.getString(prompt)) {
            emit core.notices.toast(lang.getString(prompt));
            return false;
        }
    }
    const QString fileType = remoteFileType(address);
    if (fileType.isEmpty()) {
        emit core.notices.toast(
            lang.getStrings("UIFileUploadWin_EnterCorrectFormat", SUFFIX_REPLACE_NOT_SHARE_FILE.join(',')));
        return false;
    }
    auto file = std::make_shared<ShareFile>();
    file->userID = core.model.self().id();
    file->fileName = fileName;
    file->fileType = fileType;
    file->url = address;
    file->count = 1;
    file->publicFile = isPublic ? 1 : 0;
    file->converType = core.model.config.converType.mid(1);
    // The library writes the new id into this same record before the handler runs, so the
    // announced file already has it.
    library.saveUploadFile(file, [this, file](const ProxyReply& reply) {
        if (!reply.succeeded())
            return toastRefusal(reply);
        library.announce(ShareFileEvent::SHARE_FILE_ADD_EVENT, file);
        emit core.notices.toast(core.lang.getString("UIFileUploadWin_UploadComplete"));
        emit remoteFileSaved();
    });
    // True means that the request was made, not that it succeeded; success is told by
    // remoteFileSaved.
    return true;
}

} // namespace parlobox
