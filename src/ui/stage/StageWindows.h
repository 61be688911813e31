#pragma once

#include <QObject>
#include <QPointer>

namespace parlobox {

struct Core;
class PopupLayer;
class Stage;
class UIUserPickerWin;

/// Makes the stage's pop-ups when each is first needed. The user picker opens by itself, when its model does.
class StageWindows : public QObject {
    Q_OBJECT

public:
    StageWindows(PopupLayer& layer, Core& core, Stage& stage, QObject* parent = nullptr);

private:
    QPointer<UIUserPickerWin> m_uiUserPickerWin;
};

} // namespace parlobox
