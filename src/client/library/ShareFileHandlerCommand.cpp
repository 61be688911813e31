/*
 * Turns shared-file messages from the bus into changes of the user's own list, the others' list or
 * the room's current file. The constructor ties seven event types to one method each behind a
 * common check, and the list methods choose their list by the file's `userID`. Existing rows are
 * changed in place, not replaced.
 */
#include "client/library/ShareFileHandlerCommand.h"

#include "client/core/Core.h"
#include "client/library/ShareFileEvent.h"
#include "client/library/ShareFileList.h"

namespace parlobox {

ShareFileHandlerCommand::ShareFileHandlerCommand(Core& core, ShareFileList& own, ShareFileList& others)
    : m_core(core), m_own(own), m_others(others) {
    const auto handle = [this](EventType type, void (ShareFileHandlerCommand::*apply)(const ShareFilePtr&)) {
        m_core.bus.handle(type, [this, apply](const Value& message) {
            const ShareFilePtr file = parse<ShareFileEvent>(message).shareFile;
            // The methods below use the file unchecked, so a message without one, or with an empty
            // id, ends here. That includes the withdrawal of the current file.
            if (file && !file->id().isEmpty())
                (this->*apply)(file);
        });
    };
    handle(ShareFileEvent::SHARE_FILE_ADD_EVENT, &ShareFileHandlerCommand::add);
    handle(ShareFileEvent::SHARE_FILE_REMOVE_EVENT, &ShareFileHandlerCommand::remove);
    handle(ShareFileEvent::SHARE_FILE_PRIVATE_EVENT, &ShareFileHandlerCommand::makePrivate);
    handle(ShareFileEvent::SHARE_FILE_PUBLIC_EVENT, &ShareFileHandlerCommand::makePublic);
    handle(ShareFileEvent::SHARE_FILE_EDIT_EVENT, &ShareFileHandlerCommand::edit);
    handle(ShareFileEvent::SHARE_FILE_ADD_CURRENT_EVENT, &ShareFileHandlerCommand::addCurrent);
    handle(ShareFileEvent::SHARE_FILE_REMOVE_CURRENT_EVENT, &ShareFileHandlerCommand::removeCurrent);
}

// An own file is listed even with `publicFile` 0; another user's file needs 1.
void ShareFileHandlerCommand::add(const ShareFilePtr& file) {
    if (isOwn(file) || file->publicFile() == 1)
        listOf(file).add(file);
}

void ShareFileHandlerCommand::remove(const ShareFilePtr& file) {
    listOf(file).remove(file->id());
}

// Another user's file leaves this client's view altogether, while an own row stays and only its
// flag changes.
void ShareFileHandlerCommand::makePrivate(const ShareFilePtr& file) {
    if (!isOwn(file))
        m_others.remove(file->id());
    else if (const ShareFilePtr row = m_own.find(file->id()))
        row->publicFile = 0;
}

void ShareFileHandlerCommand::makePublic(const ShareFilePtr& file) {
    // The message carries the row as it was before the change.
    file->publicFile = 1;
    // Another user's private file has no row here, so it is added now, carrying the flag set
    // above.
    if (const ShareFilePtr row = listOf(file).find(file->id()))
        row->publicFile = 1;
    else if (!isOwn(file))
        m_others.add(file);
}

// Takes over only the name. An unknown file of another user goes through `add`, which still drops
// a private one.
void ShareFileHandlerCommand::edit(const ShareFilePtr& file) {
    if (const ShareFilePtr row = listOf(file).find(file->id()))
        row->fileName = file->fileName();
    else if (!isOwn(file))
        add(file);
}

void ShareFileHandlerCommand::addCurrent(const ShareFilePtr& file) {
    const QStringList pageTypes{"swf", "htm", "html", "shtml"};
    m_core.model.live.currentShareFile = file;
    if (!pageTypes.contains(file->fileType().str()))
        m_core.model.view.panel = Panel::Player;
}

void ShareFileHandlerCommand::removeCurrent(const ShareFilePtr&) {
    m_core.model.live.currentShareFile = nullptr;
    m_core.model.view.panel = Panel::WhiteBoard;
}

bool ShareFileHandlerCommand::isOwn(const ShareFilePtr& file) const {
    return m_core.model.isSelf(file->userID());
}

ShareFileList& ShareFileHandlerCommand::listOf(const ShareFilePtr& file) const {
    return isOwn(file) ? m_own : m_others;
}

} // namespace parlobox
