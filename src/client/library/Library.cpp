/*
 * Holds the room's shared files in two lists, the user's own and other people's public ones, and
 * makes the requests that load, register and photograph them. A load replaces both lists together.
 * Saving a file sends its record to the proxy and fills in the id that comes back, but adds no
 * row; callers then pass the record to announce, which puts an event on the bus. Requests are
 * bound to the stay's scope.
 */
#include "client/library/Library.h"

#include "client/core/Core.h"
#include "client/core/StringUtil.h"

namespace parlobox {

Library::Library(Core& core) : m_core(core), m_handler(core, myShareFileList, publicShareFileList) {
    // The lists outlive the stay, until the next room's load replaces them; its request ends with the stay.
    connect(&core.stay, &Stay::ended, this, [this] { isLoading = false; });
    // Another account must not see this one's private files, even where its room loads no lists.
    observe(this, core.model.live.currentUser, [this](const UserPtr& user) {
        // A missing user, or the same account coming back, leaves the lists as they are; only a
        // different id clears them.
        if (!user || user->id() == m_listsOwner)
            return;
        m_listsOwner = user->id();
        myShareFileList.clear();
        publicShareFileList.clear();
    });
}

void Library::listUploadFile() {
    const QmliveModelLocator& model = m_core.model;
    // Another room's files are no files of this one, even where this user may not load them.
    if (m_listedRoomID != model.room().id()) {
        m_listedRoomID = model.room().id();
        myShareFileList.clear();
        publicShareFileList.clear();
    }
    // Stands after the clearing above, so that a user who may not load still loses the former
    // room's rows. The restriction spares those with roomAdmin 1.
    if (model.webConfig.text("limitShareFile") == u"1" && model.self().roomAdmin() != 1)
        return;
    isLoading = true;
    m_core.proxy.call({.action = "listUploadFile", .params = {{"roomID", model.room().id()}}, .busyCursor = true},
                      m_core.stay.scope(), [this](const ProxyReply& reply) {
                          isLoading = false;
                          // A service may leave `result` out of a good reply; a refusal names one.
                          if (reply.succeeded() || (reply.answered() && reply.root.text("result").isEmpty()))
                              fillLists(reply.root.child("uploadFileList"));
                      });
}

// The user's own files are kept whether public or not; another user's private file goes into
// neither list. Both sets are complete before the first load, so no list is shown half filled.
void Library::fillLists(const XmlElement& uploadFileList) {
    ShareFiles own;
    ShareFiles others;
    for (const XmlElement& element : uploadFileList.children("uploadFile")) {
        const ShareFilePtr file = ShareFile::parseObject(element);
        if (m_core.model.isSelf(file->userID()))
            own.push_back(file);
        else if (file->publicFile() == 1)
            others.push_back(file);
    }
    myShareFileList.load(own);
    publicShareFileList.load(others);
}

// Gives a copy, so a caller such as Files::rename can change it without altering the row behind
// the list's back. Null when neither list has the id.
ShareFilePtr Library::getShareFile(const Text& id) const {
    for (const ShareFileList* list : {&myShareFileList, &publicShareFileList})
        if (const ShareFilePtr row = list->find(id))
            return std::make_shared<ShareFile>(*row);
    return nullptr;
}

void Library::uploadPhoto(PhotoKind kind, const QByteArray& jpeg, std::function<void(const PhotoReply&)> onReply) {
    m_core.http.send(
        {.url = m_core.model.config.photographURL, .method = HttpMethod::Post, .form = photoQuery(kind), .body = jpeg},
        m_core.stay.scope(),
        [this, onReply = std::move(onReply)](const HttpReply& reply) { onReply(readPhotoReply(reply)); });
}

// The kind picks the fixed fields: Vote also gets a prefix, Camera sends "cam" and any other kind
// "hw". Folder and room are added only where the room's settings ask for them.
Form Library::photoQuery(PhotoKind kind) const {
    const RoomInfo& info = m_core.model.roomInfo;
    Form query = kind == PhotoKind::Vote ? Form{{"type", "vote"}, {"prefix", "vote_"}}
                                         : Form{{"type", kind == PhotoKind::Camera ? "cam" : "hw"}};
    if (!info.photographSaveFolder.isEmpty())
        query.set("saveFolder", info.photographSaveFolder);
    if (info.uploadRoomIDFlag == 1)
        query.set("roomID", m_core.model.room().id());
    return query;
}

PhotoReply Library::readPhotoReply(const HttpReply& reply) const {
    using enum ProxyReply::Outcome;
    if (!reply.ok)
        return {TransportFailure};
    // Unlike the proxy, the photo server may give its root element any name.
    const XmlElement root = XmlElement::parse(reply.body).value_or(ProxyReply::read(reply).root);
    const QString result = root.text("result");
    // A reply without a result is Unreadable; one with another text, say "Full", is Refused and
    // hands that text on.
    if (result != u"Success")
        return {result.isEmpty() ? Unreadable : Refused, result};

    auto file = std::make_shared<ShareFile>();
    // The photo is not registered yet, so "0" stands in for an id; saveUploadFile overwrites it if
    // the photo is saved.
    file->id = "0";
    file->userID = m_core.model.self().id();
    file->fileType = "jpg";
    file->url = replaceRepeatBackslash(replaceNull(m_core.model.config.photographPath)) + root.text("fileName");
    file->count = 1;
    return {Success, result, file};
}

// Registers the record under the file's own userID. The caller's record is changed on success, so
// it should not be reused for another file.
void Library::saveUploadFile(const ShareFilePtr& file, ProxyApi::Handler onReply, const Text& converType) {
    Form params{{"roomID", m_core.model.room().id()},
                {"userID", file->userID()},
                {"fileName", m_core.proxy.encodeChinese(file->fileName())},
                {"fileType", file->fileType()},
                {"url", file->url()},
                {"count", numberToText(file->count())},
                {"publicFile", numberToText(file->publicFile())}};
    // The argument wins over the record's own page type, and the parameter is left out when both
    // are null. An empty but non-null argument is still sent.
    if (const Text pages = converType.isNull() ? file->converType() : converType; !pages.isNull())
        params.set("converType", pages);
    m_core.proxy.call({.action = "saveUploadFile", .params = params, .asUser = true}, m_core.stay.scope(),
                      [file, onReply = std::move(onReply)](const ProxyReply& reply) {
                          // The id is written before onReply runs, because handlers announce this
                          // same record.
                          if (reply.succeeded())
                              file->id = reply.root.text("id");
                          onReply(reply);
                      });
}

// Only dispatches the event; it neither asks the proxy nor touches the lists, so call it after the
// proxy has accepted the change.
void Library::announce(EventType type, const ShareFilePtr& file) {
    m_core.bus.dispatch(type, ShareFileEvent{file});
}

} // namespace parlobox
