/*
 * Ties the boards to the room: it builds them from a snapshot, drops them when the stay ends, and
 * works out who may draw. Commands act on tabs.current(), the room's board, and do nothing without
 * one.
 */
#include "client/whiteboard/Whiteboard.h"

#include "client/core/Core.h"
#include "client/core/FileAddresses.h"

namespace parlobox {

Whiteboard::Whiteboard(Core& core)
    : m_core(core), m_context{core, Toolbar(core.stores, core.lang), PageStore(core.http)} {
    core.bus.handle(WHITEBOARD_SHAPECHANGE_EVENT, [](const Value&) {});
    observe(this, core.model.live.currentMicUser, [this](const UserPtr&) { updateControl(); });
    // Each new board decides who draws, also the first one of a room whose snapshot had none.
    observe(
        this, [this] { return tabs.boards().size(); },
        [this, before = std::size_t(0)](std::size_t now) mutable {
            // Only growth counts: going from 0 boards to 1 updates the control, going from 3 to 2
            // does not.
            if (std::exchange(before, now) < now)
                updateControl();
        });
    // The boards go before the stored pages are cleared, since their canvases are built on that
    // store.
    connect(&core.stay, &Stay::ended, this, [this] {
        tabs.loadWbTab({});
        m_context.pages.clear();
    });
}

void Whiteboard::loadRoomData(const Value& snapshot) {
    tabs.loadWbTab(snapshot["roomWbPageList"].items());
    updateControl();
}

// The host and the user at the microphone get control. Without boards the flag keeps its last
// value.
void Whiteboard::updateControl() {
    QmliveModelLocator& model = m_core.model;
    if (!tabs.boards().empty())
        model.live.wbControlEnabled = model.self().isServer() || model.isSelf(model.live.currentMicUser());
}

void Whiteboard::openDocument(const ShareFile& item) {
    Board* board = tabs.current();
    if (!board)
        return;
    board->whiteBoardUtil.hideWBImage();
    view.sendScale(item.fileType() == "ppt" || item.fileType() == "pptx" ? FIT_WIDTH : 1);
    // The 1 given to replaceSuffix and the one in currentCount mean the same page, so they must
    // change together.
    board->openFile({.id = item.id(),
                     .converType = item.converType(),
                     .fileType = item.fileType(),
                     .fileName = item.fileName(),
                     .filePath = replaceSuffix(m_core.model.config, item.converType(), item.url(), item.fileType(), 1),
                     .url = item.url(),
                     .count = toInt(item.count()),
                     .currentCount = 1},
                    true);
}

void Whiteboard::wbMid() {
    if (Board* board = tabs.current())
        board->whiteBoardUtil.setZoom(1);
}

// Steps multiply and do not undo each other: where no large screen factor applies, wbMax takes 1
// to 1.5 and wbMin then takes it to 0.75.
void Whiteboard::zoomBy(double factor) {
    if (Board* board = tabs.current())
        board->whiteBoardUtil.setZoom(board->whiteBoardUtil.wbScale() * factor);
}

void Whiteboard::wbBrush() {
    // The board is looked up after the answer, because the one that was current at the question
    // may be destroyed by then.
    emit m_core.notices.showYesAndNo(m_core.lang.getString("WBShapesToolBar_SureTrash"), [this] {
        if (Board* board = tabs.current()) {
            board->removeFile(true);
            board->sendClear();
        }
    });
}

} // namespace parlobox
