#pragma once

#include "ui/toolkit/PopupWindow.h"

namespace parlobox {

class Files;

/// Sends a file of the device to the room: where to choose it, the name it gets, and how far it has come.
class UIShareFileLocalWin : public PopupWindow {
    Q_OBJECT

public:
    UIShareFileLocalWin(PopupLayer& layer, Files& files);

    void dismiss() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeChooser();
    QWidget* makeNameField();
    QWidget* makeProgress();
    void browse();

    Files& m_files;
};

/// The upload window's browser of the device's folders.
class UIShareFileBrowseWin : public PopupWindow {
    Q_OBJECT

public:
    UIShareFileBrowseWin(PopupLayer& layer, Files& files);

    void dismiss() override;

private:
    Files& m_files;
};

} // namespace parlobox
