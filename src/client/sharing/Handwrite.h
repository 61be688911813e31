#pragma once

#include "client/core/ProxyApi.h"
#include "client/core/ShareFile.h"
#include "client/sharing/SharedStreamViews.h"

namespace parlobox {

class Library;
struct PhotoReply;

/// The handwriting tab: the host's board and the speaker's, one in a big slot and one in a small one, and their
/// snapshot, which becomes a private shared file of whoever asked for it.
class Handwrite : public QObject {
    Q_OBJECT

public:
    static constexpr Milliseconds PHOTOGRAPH_INTERVAL = 3000ms;

    Handwrite(Core& core, MediaEngine& media, Library& library);

    /// They follow `currentServerHandwrite` and `currentMicHandwrite`.
    HandwriteVideo serverHandwriteView;
    HandwriteVideo micHandwriteView;
    /// True trades the slots; nothing sets it, so the host's board is the big one.
    Observable<bool> switchHandwriteFlag;

    HandwriteVideo& bigView() { return switchHandwriteFlag() ? micHandwriteView : serverHandwriteView; }
    HandwriteVideo& smallView() { return switchHandwriteFlag() ? serverHandwriteView : micHandwriteView; }

    /// Photographs the board on show, or asks its owner's client to. At most once in PHOTOGRAPH_INTERVAL.
    void hwPhotograph();
    /// Uploads what the owner's view shows, on behalf of the requester.
    void draw(const Text& requesterID, const Text& ownerID);
    void photographCompleteHandler(const PhotoReply& reply, const Text& requesterID);
    void saveUploadFile(const ShareFilePtr& shareFile);

signals:
    /// The slots must be laid out again: one board has opened or closed while the other is not open.
    void handwriteSizeChanged();

private:
    void followBoards();

    Core& m_core;
    Library& m_library;
    Milliseconds m_hwPhotographTime{-PHOTOGRAPH_INTERVAL};
};

} // namespace parlobox
