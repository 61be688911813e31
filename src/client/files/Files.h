#pragma once

#include "client/core/ProxyApi.h"
#include "client/core/ShareFile.h"
#include "client/files/CamPhoto.h"
#include "client/files/FileBrowser.h"
#include "client/files/Upload.h"

#include <QObject>

namespace parlobox {

struct Core;
class Library;
class Player;
class Streams;
class Whiteboard;

/// Uploading, managing and opening shared files. Every change is recorded by the proxy first; the lists change
/// when its message comes back.
class Files : public QObject {
    Q_OBJECT

public:
    Files(Core& core, Library& library, Streams& streams, Player& player, Whiteboard& whiteboard);

    Core& core;
    Library& library;
    Upload upload;
    FileBrowser browser;
    CamPhoto camPhoto;

    /// Opens the file for the whole room: media in the player, the rest on the whiteboard. Only a room manager or
    /// the speaker may; for anybody else it does nothing.
    void openShareFile(const ShareFile& item);
    /// What pressing a row's name does: it opens the file for the host and the speaker only.
    void openFromList(const ShareFile& item);
    /// Hands the file to the browser, through the file server's download proxy.
    void download(const ShareFile& item);
    /// Makes a public file private, and any other public.
    void togglePublic(const ShareFilePtr& row);
    /// Asks first.
    void deleteFile(const ShareFilePtr& row);
    void rename(const ShareFilePtr& row, const QString& fileName);

    /// The type that an address would be registered with; "" when it is of no accepted kind.
    QString remoteFileType(const QString& address) const;
    /// Registers an address as a file of the user's. False when it was refused here, with a toast.
    bool saveRemoteFile(const QString& fileName, const QString& address, bool isPublic);

    /// The name under which a download is offered.
    static QString downloadName(const ShareFile& item);
    /// The file server's address that gives the file as a download.
    QString downloadAddress(const ShareFile& item);

signals:
    /// A remote address has been registered and announced; its window may close.
    void remoteFileSaved();

private:
    void toastRefusal(const ProxyReply& reply);

    Player& m_player;
    Whiteboard& m_whiteboard;
};

} // namespace parlobox
