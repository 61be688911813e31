/*
 * Watches whether the chat is open and creates its window when needed.
 */
#include "ui/chat/ChatWindows.h"

#include "ui/chat/UIMessageWin.h"

namespace parlobox {

ChatWindows::ChatWindows(PopupLayer& layer, Core& core, Chat& chat, QObject* parent) : QObject(parent) {
    // The handler also runs at once, so a chat that is already open gets its window during
    // construction.
    observe(this, chat.isOpen, [this, &layer, &core, &chat](bool open) {
        if (open && !m_uiMessageWin)
            m_uiMessageWin = new UIMessageWin(layer, core, chat);
    });
}

UIMessageWin* ChatWindows::uiMessageWin() const {
    return m_uiMessageWin;
}

} // namespace parlobox
