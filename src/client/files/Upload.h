#pragma once

#include "client/core/Fields.h"
#include "client/core/ShareFile.h"
#include "platform/http/Http.h"

#include <QObject>

#include <optional>

namespace parlobox {

struct Core;
class Library;
class StorageQuota;

/// A file of the device on its way to the room: chosen, checked, sent, converted by the file server, registered
/// and announced. The upload window shows it and forwards its input.
class Upload : public QObject {
    Q_OBJECT

public:
    enum class State { Idle, Chosen, Checking, Uploading, Converting, Registering };

    static constexpr Milliseconds STATUS_INTERVAL = 2000ms;

    Upload(Core& core, Library& library, StorageQuota& storage);

    /// Whether the window shows.
    Observable<bool> isOpen;
    Observable<State> state = State::Idle;
    /// The name under which the file is registered; "" shows the prompt.
    Observable<QString> fileName;
    Observable<QString> lblFileSize;
    /// What the upload or the conversion has come to.
    Observable<QString> lblBar;
    /// Percent sent.
    Observable<int> proc;
    Observable<bool> cbPublicFile;
    /// The name of the chosen file on the device; "" while there is none.
    Observable<QString> chosenName;

    bool hasFile() const { return m_file.has_value(); }
    /// Whether the upload button would start an upload.
    bool canUpload() const;

    /// Opens the window, and refreshes the storage figures quietly.
    void show();
    /// Hides the window and stops the status poll; a transfer under way goes on.
    void close();
    /// Stops the poll and the transfer, and empties the window.
    void reset();

    /// Whether the browser may open. Someone who shares his own screen is told to stop first.
    bool mayBrowse();
    /// Takes the file and checks its type and size; a refused file is forgotten.
    void onSelectHandle(const QString& path);
    /// The upload button.
    void checkUploadSize();

    /// The address of the status requests, for the reply that the upload gave; empty when the reply would take
    /// them to another server.
    QString statusAddress(const QString& jsessionid) const;

private:
    struct Chosen {
        QString path;
        QString name;
        qint64 size = 0;
    };

    void refuse(const QString& message);
    void send();
    void onProgress(qint64 done, qint64 total);
    void onUploaded(const HttpReply& reply);
    void poll();
    void onStatus(const HttpReply& reply);
    void ready(const class XmlElement& root);
    void registerFile(const ShareFilePtr& file);
    void failed(const QString& key, const QString& toast = {});

    Core& m_core;
    Library& m_library;
    StorageQuota& m_storage;
    std::optional<Chosen> m_file;
    QString m_fileType;
    QString m_jsessionid;
    QString m_statusUrl;
    Timer m_timer;
    HttpHandle m_transfer;
    double m_curPage = 1;
    double m_totalPage = 1;
};

} // namespace parlobox
