#pragma once

#include <QObject>
#include <QPointer>

namespace parlobox {

class Chat;
struct Core;
class PopupLayer;
class UIMessageWin;

/// Makes the chat window the first time that it opens; it then lives as long as the room screen.
class ChatWindows : public QObject {
    Q_OBJECT

public:
    ChatWindows(PopupLayer& layer, Core& core, Chat& chat, QObject* parent = nullptr);

    UIMessageWin* uiMessageWin() const;

private:
    QPointer<UIMessageWin> m_uiMessageWin;
};

} // namespace parlobox
