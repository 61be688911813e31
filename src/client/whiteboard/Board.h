#pragma once

#include "client/whiteboard/Strokes.h"
#include "client/whiteboard/WhiteBoardUtil.h"
#include "client/whiteboard/WhiteboardEvents.h"
#include "platform/net/SharedObject.h"

namespace parlobox {

/// One tab's whiteboard, kept in step with the room through a shared object: its slot holds the page, and its
/// messages carry the strokes. Without a chat connection when it is made, the board stays on its own.
class Board : public QObject {
public:
    Board(BoardContext& context, const QString& wbID);

    const QString wbID;
    /// Null while no document is open.
    Observable<SOFilePtr> fileData;
    WhiteBoardUtil whiteBoardUtil;

    Strokes& strokes() { return m_strokes; }

    /// Shows the page on an emptied canvas; with `publish`, for everybody.
    void openFile(SOFile file, bool publish = false);
    void removeFile(bool publish = false);
    /// Empties the canvas for everybody.
    void sendClear();

private:
    QString slot() const { return "shareFileData_" + wbID; }
    void soWhiteBoardOnSyncHandler(const std::vector<SharedObjectChange>& changeList);
    void onClear(const List& args);

    BoardContext& m_context;
    SharedObject m_shared;
    Strokes m_strokes;
};

} // namespace parlobox
