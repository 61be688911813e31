#pragma once

#include "client/core/ShareFile.h"
#include "ui/toolkit/PopupWindow.h"

namespace parlobox {

class FileWindows;
class Files;
class ShareFileList;

/// One file of a list: what it is, its name, which opens it for the room, and the control for its actions.
class UIShareFileListItem : public QFrame {
    Q_OBJECT

public:
    UIShareFileListItem(FileWindows& windows, ShareFilePtr file, QWidget* parent = nullptr);

    const ShareFilePtr item;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    FileWindows& m_windows;
};

/// The room's files in two lists, the user's own and the others' public ones, and the ways to add one.
class UIShareFileWin : public PopupWindow {
    Q_OBJECT

public:
    UIShareFileWin(PopupLayer& layer, FileWindows& windows);

    /// 0 shows the own files, 1 the others'.
    Observable<int> fk;

private:
    QWidget* makeTab(int index, const char* key);
    QWidget* makePage(const ShareFileList& list, const char* emptyKey, const char* emptyDetailKey);

    FileWindows& m_windows;
    Files& m_files;
};

} // namespace parlobox
