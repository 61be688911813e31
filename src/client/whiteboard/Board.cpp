/*
 * Connects one whiteboard to its shared object: local actions change the canvas first and are then
 * published, while remote ones arrive through onClear() and the sync handler. The document travels
 * as a slot value and a clearing as a message.
 */
#include "client/whiteboard/Board.h"

#include "client/core/Core.h"
#include "client/core/FileAddresses.h"
#include "client/whiteboard/BoardContext.h"
#include "platform/net/NetConnection.h"

namespace parlobox {

Board::Board(BoardContext& context, const QString& wbID)
    : wbID(wbID),
      whiteBoardUtil(context.core.model, context.pages),
      m_context(context),
      m_shared("soWhiteBoard_" + wbID),
      m_strokes(context, whiteBoardUtil, m_shared) {
    const QmliveModelLocator& model = context.core.model;
    observe(this, [&model] { return model.room().wbScale(); }, [this](double zoom) { whiteBoardUtil.setZoom(zoom); });

    // Both handlers are in place before the connection is made, so the first sync finds them.
    m_shared.addMethod("onClear", [this](const List& args) { onClear(args); });
    connect(&m_shared, &SharedObject::sync, this, &Board::soWhiteBoardOnSyncHandler);
    if (NetConnection* chat = model.connections.red5NetConnection; chat && chat->connected())
        m_shared.connect(*chat);
}

void Board::openFile(SOFile file, bool publish) {
    file.filePath = replaceFserverUrl(m_context.core.model.config, file.filePath);
    whiteBoardUtil.initWB();
    whiteBoardUtil.openImageFile(file.fileName, file.filePath, file.count);
    // Set before publishing, because the sync handler compares the slot with fileData to recognise
    // our own write.
    fileData = std::make_shared<const SOFile>(file);
    if (publish)
        m_shared.set(slot(), toValue(file));
}

void Board::removeFile(bool publish) {
    fileData = nullptr;
    if (publish)
        m_shared.set(slot(), nullptr);
    whiteBoardUtil.hideWBImage();
}

void Board::sendClear() {
    whiteBoardUtil.initWB();
    // The sender's id lets onClear() skip our own message, the canvas being empty already.
    m_shared.send("onClear", {m_context.core.model.self().id()});
}

void Board::onClear(const List& args) {
    if (args.size() == 1 && !args[0].toText().isEmpty() && !m_context.core.model.isSelf(args[0].toText()))
        whiteBoardUtil.initWB();
}

// A batch of changes leads to one update at most, made from the slot's current value. Reopening a
// page empties the canvas, so a confirmed write of our own that matches fileData must not get that
// far.
void Board::soWhiteBoardOnSyncHandler(const std::vector<SharedObjectChange>& changeList) {
    const Value record = m_shared.data()[slot()];
    const auto isNews = [&](const SharedObjectChange& change) {
        if (change.code == "clear")
            return record.isObject();
        // Our own write is news only when somebody else's crossed it, and was shown here in its place.
        return change.name == slot() && (change.code != "success" || record != toValue(fileData));
    };
    if (std::ranges::none_of(changeList, isNews))
        return;
    // Publishing stays off here, so a received change is not written back.
    if (record.isObject())
        openFile(parse<SOFile>(record));
    else
        removeFile();
}

} // namespace parlobox
