#pragma once

#include <QObject>
#include <QPointer>

namespace parlobox {

struct Core;
class PopupLayer;
class Stage;
class UIListeningWin;
class UIUserPickerWin;

/// Makes the stage's pop-ups when each is first needed. Each opens by itself, when its model does.
class StageWindows : public QObject {
    Q_OBJECT

public:
    StageWindows(PopupLayer& layer, Core& core, Stage& stage, QObject* parent = nullptr);

private:
    QPointer<UIUserPickerWin> m_uiUserPickerWin;
    QPointer<UIListeningWin> m_uiListeningWin;
};

} // namespace parlobox
