#pragma once

#include "ui/toolkit/PopupWindow.h"

class QCheckBox;

namespace parlobox {

class FileWindows;
class TextField;

/// Adds an address as a file: a picture or media file on the web, a stream, or a page of a configured site.
class UIShareFileRemoteWin : public PopupWindow {
    Q_OBJECT

public:
    UIShareFileRemoteWin(PopupLayer& layer, FileWindows& windows);

    /// Empties the inputs and sets the public box from the room's default.
    void showAgain();

private:
    void submit();

    FileWindows& m_windows;
    TextField* m_fileName;
    TextField* m_filePath;
    QCheckBox* m_publicFile;
};

} // namespace parlobox
