#pragma once

#include "client/core/Fields.h"

#include <QString>

#include <vector>

namespace parlobox {

struct Core;
class Upload;

/// A row of the file browser.
struct BrowserEntry {
    QString label;
    QString path;
    bool isFolder = false;

    bool operator==(const BrowserEntry&) const = default;
};

/// The upload window's own browser of the device's folders. It lists sub-folders and the files that may be
/// uploaded, and hands a tapped file to the upload.
class FileBrowser {
public:
    explicit FileBrowser(Upload& upload) : m_upload(upload) {}

    Observable<bool> isOpen;
    Observable<QString> selectedDirectory;
    /// The rows, in the order shown.
    Observable<std::vector<BrowserEntry>> dirData;

    /// Opens on the documents folder the first time, and later on the listing that it had.
    void show();
    /// With `resetUpload`, the upload window is emptied too.
    void close(bool resetUpload = true);
    /// Reads the folder again.
    void list(const QString& folder);
    void open(const BrowserEntry& entry);

private:
    Upload& m_upload;
};

} // namespace parlobox
