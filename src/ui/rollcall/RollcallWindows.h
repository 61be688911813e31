#pragma once

#include <QObject>
#include <QPointer>

namespace parlobox {

struct Core;
class PopupLayer;
class Rollcall;
class UIRollcallInfoWin;
class UIRollcallWin;

/// Makes the two roll-call windows when their models first open them.
class RollcallWindows : public QObject {
    Q_OBJECT

public:
    RollcallWindows(PopupLayer& layer, Core& core, Rollcall& rollcall, QObject* parent = nullptr);

private:
    QPointer<UIRollcallInfoWin> m_uiRollcallInfoWin;
    QPointer<UIRollcallWin> m_uiRollcallWin;
};

} // namespace parlobox
