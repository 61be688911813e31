/*
 * Lists folders and uploadable files, and hands the chosen file to the upload. Opening a folder
 * lists it in place, while opening a file passes on its path and hides the browser. The current
 * folder and its rows outlast closing.
 */
#include "client/files/FileBrowser.h"

#include "client/files/Upload.h"

#include <QDir>
#include <QStandardPaths>

namespace parlobox {

namespace {

const QStringList SUFFIX_ALLOW_TYPES{"jpg", "gif", "png", "flv", "mp3",  "mp4",  "f4v",
                                     "pdf", "ppt", "doc", "xls", "pptx", "docx", "xlsx"};

} // namespace

void FileBrowser::show() {
    // Later openings show the folder last listed, with the rows as they were read then.
    if (selectedDirectory().isEmpty())
        list(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    isOpen = true;
}

void FileBrowser::close(bool resetUpload) {
    isOpen = false;
    if (resetUpload)
        m_upload.reset();
}

void FileBrowser::list(const QString& folder) {
    const QDir dir(folder);
    std::vector<BrowserEntry> rows;
    // At the root there is no different parent, so the "[..]" row is left out.
    if (QDir parent = dir; parent.cdUp() && parent != dir)
        rows.push_back({"[..]", parent.absolutePath(), true});
    const auto order = QDir::Name | QDir::IgnoreCase;
    for (const QFileInfo& info : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, order))
        rows.push_back({info.fileName(), info.absoluteFilePath(), true});
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files, order)) {
        // A name without a dot is its own extension.
        const QString name = info.fileName();
        // "Photo.JPG" gives "jpg" and is listed; for a file named "pdf" lastIndexOf gives -1, so
        // the whole name is compared.
        if (SUFFIX_ALLOW_TYPES.contains(name.mid(name.lastIndexOf('.') + 1).toLower()))
            rows.push_back({name, info.absoluteFilePath(), false});
    }
    selectedDirectory = dir.absolutePath();
    dirData = std::move(rows);
}

void FileBrowser::open(const BrowserEntry& entry) {
    if (entry.isFolder)
        return list(entry.path);
    m_upload.onSelectHandle(entry.path);
    // Passes false, since a reset would undo the selection just made.
    close(false);
}

} // namespace parlobox
