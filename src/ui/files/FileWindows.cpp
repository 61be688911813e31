/*
 * Creates the windows for shared files on first need and keeps them for reuse through QPointers.
 * Windows opened by a direct call go through made(), while the upload, browser and photo windows
 * are created by observers of their models' isOpen. Those three follow the same flag themselves to
 * show and hide, so the observers here only construct them. Hiding a window that does not exist
 * yet does nothing and does not create it.
 */
#include "ui/files/FileWindows.h"

#include "client/core/Core.h"
#include "client/files/Files.h"
#include "client/whiteboard/Whiteboard.h"
#include "ui/files/FileActions.h"
#include "ui/files/UICamPhotoWin.h"
#include "ui/files/UIShareFileLocalWin.h"
#include "ui/files/UIShareFileRemoteWin.h"
#include "ui/files/UIShareFileWin.h"

namespace parlobox {

// The lookup is exact and the keys are lower case: "pdf" gives "file-earmark-pdf", while "PDF" or
// an unlisted type gives the plain "file-earmark".
QString fileIcon(const QString& fileType) {
    static const QHash<QString, QString> ICONS{{"pdf", "file-earmark-pdf"},
                                               {"ppt", "file-earmark-slides"},
                                               {"pptx", "file-earmark-slides"},
                                               {"doc", "file-earmark-word"},
                                               {"docx", "file-earmark-word"},
                                               {"xls", "file-earmark-spreadsheet"},
                                               {"xlsx", "file-earmark-spreadsheet"},
                                               {"jpg", "file-earmark-image"},
                                               {"gif", "file-earmark-image"},
                                               {"png", "file-earmark-image"},
                                               {"mp4", "file-earmark-play"},
                                               {"flv", "file-earmark-play"},
                                               {"f4v", "file-earmark-play"},
                                               {"mp3", "file-earmark-music"},
                                               {"rtmp", "broadcast"},
                                               {"html", "globe"}};
    return ICONS.value(fileType, "file-earmark");
}

FileWindows::FileWindows(PopupLayer& layer, Files& files, Whiteboard& whiteboard, QObject* parent)
    : QObject(parent), files(files), m_layer(layer) {
    // These three windows take models instead of a FileWindows, so made() cannot build them. The
    // null test keeps a second opening from making a second window.
    observe(this, files.upload.isOpen, [this, &files](bool open) {
        if (open && !m_local)
            m_local = new UIShareFileLocalWin(m_layer, files);
    });
    observe(this, files.browser.isOpen, [this, &files](bool open) {
        if (open && !m_browse)
            m_browse = new UIShareFileBrowseWin(m_layer, files);
    });
    observe(this, files.camPhoto.isOpen, [this, &files](bool open) {
        if (open && !m_camPhoto)
            m_camPhoto = new UICamPhotoWin(m_layer, files.core, files.camPhoto);
    });
    // Only the whiteboard's photo action asks for it, and no control calls that.
    connect(&whiteboard, &Whiteboard::wbPhotograph, this, [&files] {
        // A request that comes while the photo window is open is ignored.
        if (!files.camPhoto.isOpen())
            files.camPhoto.show();
    });
    // The signal may come before the file list was ever made; hideShareFiles checks for that.
    connect(&files.core.notices, &Notices::closeWin, this, &FileWindows::hideShareFiles);
}

// Returns the window that the pointer holds, or makes one and stores it there first. It fits
// windows whose constructor takes a PopupLayer and a FileWindows, and their full types must be
// included here.
template <typename Window>
Window* FileWindows::made(QPointer<Window>& window) {
    // A QPointer turns null when its object is deleted, so a window destroyed elsewhere is made
    // anew and no dangling pointer is returned.
    if (!window)
        window = new Window(m_layer, *this);
    return window;
}

UIShareFileWin* FileWindows::showShareFiles() {
    made(m_shareFiles)->show();
    return m_shareFiles;
}

void FileWindows::hideShareFiles() {
    if (m_shareFiles)
        m_shareFiles->hide();
}

UIShareFileOperateWin* FileWindows::showOperate(const ShareFilePtr& item) {
    // One window serves all files and is handed the file at each call, so a caller that keeps the
    // returned pointer will see it turn to another file later.
    made(m_operate)->showFor(item);
    return m_operate;
}

void FileWindows::hideOperate() {
    if (m_operate)
        m_operate->hide();
}

UIShareFileEditWin* FileWindows::showRename(const ShareFilePtr& item) {
    made(m_rename)->showFor(item);
    return m_rename;
}

UIShareFileRemoteWin* FileWindows::showRemote() {
    // The window is reused, so a plain show() would bring back the name and address typed last
    // time.
    made(m_remote)->showAgain();
    return m_remote;
}

} // namespace parlobox
