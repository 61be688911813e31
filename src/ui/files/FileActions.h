#pragma once

#include "client/core/ShareFile.h"
#include "ui/toolkit/PopupWindow.h"

namespace parlobox {

class FileWindows;
class TextField;

/// The actions on one file: open, download, rename, public or private, delete.
class UIShareFileOperateWin : public PopupWindow {
    Q_OBJECT

public:
    UIShareFileOperateWin(PopupLayer& layer, FileWindows& windows);

    /// The file of the row whose control was pressed last.
    Observable<ShareFilePtr> item;

    void showFor(const ShareFilePtr& file);

private:
    QWidget* action(const char* name, const QString& icon, const Caption& caption, std::function<void()> run);

    FileWindows& m_windows;
};

/// Gives a file a new name.
class UIShareFileEditWin : public PopupWindow {
    Q_OBJECT

public:
    UIShareFileEditWin(PopupLayer& layer, FileWindows& windows);

    ShareFilePtr item;

    void showFor(const ShareFilePtr& file);

protected:
    QPoint placement(QSize size) const override;

private:
    void submit();

    FileWindows& m_windows;
    TextField* m_fileName;
    bool m_placed = false;
};

} // namespace parlobox
