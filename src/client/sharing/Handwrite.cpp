/*
 * Shows up to two handwriting boards and takes snapshots of them. A snapshot of the user's own
 * board is drawn here at once; for another's board a request goes out on the bus, naming requester
 * and owner. Drawing leads to an upload, and its result is either saved in the library, when the
 * requester is this user, or sent back over the bus.
 */
#include "client/sharing/Handwrite.h"

#include "client/core/Core.h"
#include "client/core/StringUtil.h"
#include "client/library/Library.h"
#include "client/sharing/SharingEvents.h"
#include "platform/media/Jpeg.h"

namespace parlobox {

Handwrite::Handwrite(Core& core, MediaEngine& media, Library& library)
    : serverHandwriteView(core, media), micHandwriteView(core, media), m_core(core), m_library(library) {
    followBoards();
}

void Handwrite::followBoards() {
    LiveRoom& live = m_core.model.live;
    const auto follow = [this, &live](HandwriteVideo& view, Observable<UserPtr>& board) {
        observe(this, board, [this, &view, &live](const UserPtr& user) {
            view.user = user;
            // True when exactly one board is open after the change. Opening the first board or
            // closing one of two reports a new layout; opening the second or closing the last does
            // not.
            if (bool(live.currentServerHandwrite()) != bool(live.currentMicHandwrite())) {
                m_core.model.view.minHandwriteFlag = true;
                emit handwriteSizeChanged();
            }
        });
    };
    follow(serverHandwriteView, live.currentServerHandwrite);
    follow(micHandwriteView, live.currentMicHandwrite);
}

void Handwrite::hwPhotograph() {
    const LiveRoom& live = m_core.model.live;
    if (!live.currentServerHandwrite() && !live.currentMicHandwrite())
        return;
    const Milliseconds now = m_core.clock.elapsed();
    // The stored time starts at minus 3000 ms, so a first attempt at 0 passes: 0 + 3000 is not
    // below 3000. A second one 2999 ms later is dropped.
    if (now - m_hwPhotographTime < PHOTOGRAPH_INTERVAL)
        return;
    // The attempt counts even if it then finds no board.
    m_hwPhotographTime = now;

    // The board in the big slot is preferred, and the one in the small slot is taken only when the
    // big one is empty.
    const UserPtr& first = switchHandwriteFlag() ? micHandwriteView.user() : serverHandwriteView.user();
    const UserPtr& second = switchHandwriteFlag() ? serverHandwriteView.user() : micHandwriteView.user();
    const UserPtr owner = first ? first : second;
    if (!owner)
        return;
    const Text ownID = m_core.model.self().id();
    if (m_core.model.isSelf(owner))
        return draw(ownID, ownID);
    HandwriteEvent request;
    request.sendUserID = ownID;
    request.acceptUserID = owner->id();
    m_core.bus.dispatch(HandwriteEvent::PHOTOGRAPH_HANDWRITE_EVENT, request);
}

// Does nothing when neither view has this owner, for instance because the board was closed before
// the request came in.
void Handwrite::draw(const Text& requesterID, const Text& ownerID) {
    HandwriteVideo* view = nullptr;
    for (HandwriteVideo* each : {&serverHandwriteView, &micHandwriteView})
        if (!view && each->user() && each->user()->id() == ownerID)
            view = each;
    if (!view)
        return;
    // The picture is encoded before the upload begins, so later changes to the view do not reach
    // it.
    const QByteArray jpeg = encodeJpeg(view->render(), Library::PHOTO_QUALITY);
    m_library.uploadPhoto(PhotoKind::Handwrite, jpeg, [this, requesterID](const PhotoReply& reply) {
        photographCompleteHandler(reply, requesterID);
    });
}

// An upload that neither succeeded nor was refused ends here without a message to anyone.
void Handwrite::photographCompleteHandler(const PhotoReply& reply, const Text& requesterID) {
    const bool forSelf = m_core.model.isSelf(requesterID);
    if (reply.succeeded()) {
        const ShareFilePtr& file = reply.file;
        // The file belongs to the requester, not to the owner of the board, since ownership
        // follows whoever asked.
        file->userID = requesterID;
        file->fileName = m_core.lang.getString("UIHandwriteSettingWin_Photograph") + getDateTime(m_core.clock.now());
        file->publicFile = 0;
        file->currentCount = 1;
        if (forSelf)
            return saveUploadFile(file);
        HandwriteEvent answer;
        answer.sendUserID = requesterID;
        answer.shareFile = file;
        m_core.bus.dispatch(HandwriteEvent::SAVE_HANDWRITE_EVENT, answer);
    } else if (reply.refused()) {
        if (forSelf)
            return emit m_core.notices.toast(reply.result, 3);
        HandwriteEvent answer;
        answer.sendUserID = requesterID;
        answer.error = reply.result;
        m_core.bus.dispatch(HandwriteEvent::ERROR_HANDWRITE_EVENT, answer);
    }
}

void Handwrite::saveUploadFile(const ShareFilePtr& shareFile) {
    m_library.saveUploadFile(shareFile, [this, shareFile](const ProxyReply& reply) {
        if (reply.succeeded()) {
            // Announced only once the save has succeeded, so the others do not hear of a file that
            // was not stored.
            m_library.announce(ShareFileEvent::SHARE_FILE_ADD_EVENT, shareFile);
            emit m_core.notices.toast(m_core.lang.getString("UIHandwriteSettingWin_PhotographSuccess"), 2);
        } else if (reply.answered()) {
            emit m_core.notices.toast(reply.resultInfo(), 3);
        }
    });
}

} // namespace parlobox
