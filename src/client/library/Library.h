#pragma once

#include "client/core/ProxyApi.h"
#include "client/library/ShareFileEvent.h"
#include "client/library/ShareFileHandlerCommand.h"
#include "client/library/ShareFileList.h"

#include <QObject>

namespace parlobox {

struct Core;

enum class PhotoKind { Camera, Handwrite, Vote };

struct PhotoReply {
    ProxyReply::Outcome outcome = ProxyReply::Outcome::TransportFailure;
    /// The photo server's words, for a refusal.
    QString result;
    /// On success, the own user's one-page record, which still wants its `fileName` and `publicFile`.
    ShareFilePtr file;

    bool succeeded() const { return outcome == ProxyReply::Outcome::Success; }
    bool refused() const { return outcome == ProxyReply::Outcome::Refused; }
};

/// The room's lists of shared files, and how a picture becomes one of them. Its requests end with the stay, and
/// their handlers then never run.
class Library : public QObject {
    Q_OBJECT

public:
    static constexpr int PHOTO_QUALITY = 100;

    explicit Library(Core& core);

    /// The user's own files, public and private.
    ShareFileList myShareFileList;
    /// The public files of the other users.
    ShareFileList publicShareFileList;

    /// While the lists are being fetched at room entry.
    Observable<bool> isLoading;

    /// Fills both lists, unless the configuration keeps files from this user.
    void listUploadFile();
    /// A copy of the row; null when neither list holds it.
    ShareFilePtr getShareFile(const Text& id) const;

    /// Stores a JPEG on the photo server.
    void uploadPhoto(PhotoKind kind, const QByteArray& jpeg, std::function<void(const PhotoReply&)> onReply);
    /// Registers a file, with `converType` if the record has one or one is given. On success the record has its
    /// `id` by the time `onReply` runs; announcing it is the caller's step.
    void saveUploadFile(const ShareFilePtr& file, ProxyApi::Handler onReply, const Text& converType = {});
    void announce(EventType type, const ShareFilePtr& file = nullptr);

private:
    void fillLists(const XmlElement& uploadFileList);
    Form photoQuery(PhotoKind kind) const;
    PhotoReply readPhotoReply(const HttpReply& reply) const;

    Core& m_core;
    ShareFileHandlerCommand m_handler;
    Text m_listedRoomID;
    /// The user whose lists these are.
    Text m_listsOwner;
};

} // namespace parlobox
