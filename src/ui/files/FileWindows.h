#pragma once

#include "client/core/ShareFile.h"

#include <QObject>
#include <QPointer>

namespace parlobox {

class Files;
class PopupLayer;
class UICamPhotoWin;
class UIShareFileBrowseWin;
class UIShareFileEditWin;
class UIShareFileLocalWin;
class UIShareFileOperateWin;
class UIShareFileRemoteWin;
class UIShareFileWin;
class Whiteboard;

/// Makes the windows of shared files when each is first needed. The upload, browser and photo windows open when
/// their models do.
class FileWindows : public QObject {
    Q_OBJECT

public:
    FileWindows(PopupLayer& layer, Files& files, Whiteboard& whiteboard, QObject* parent = nullptr);

    Files& files;

    UIShareFileWin* showShareFiles();
    void hideShareFiles();
    UIShareFileOperateWin* showOperate(const ShareFilePtr& item);
    void hideOperate();
    UIShareFileEditWin* showRename(const ShareFilePtr& item);
    UIShareFileRemoteWin* showRemote();

private:
    template <typename Window>
    Window* made(QPointer<Window>& window);

    PopupLayer& m_layer;
    QPointer<UIShareFileWin> m_shareFiles;
    QPointer<UIShareFileOperateWin> m_operate;
    QPointer<UIShareFileEditWin> m_rename;
    QPointer<UIShareFileRemoteWin> m_remote;
    QPointer<UIShareFileLocalWin> m_local;
    QPointer<UIShareFileBrowseWin> m_browse;
    QPointer<UICamPhotoWin> m_camPhoto;
};

/// The icon of a file of this type.
QString fileIcon(const QString& fileType);

} // namespace parlobox
