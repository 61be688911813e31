#pragma once

#include <QString>

// Where the file server keeps what it made of a shared file. File types are compared exactly, case included.
namespace parlobox {

struct Configuration;

/// Opens in the player rather than on the whiteboard.
bool isPlayerFileType(const QString& fileType);
/// Is converted to one picture for each page.
bool isDocumentFileType(const QString& fileType);

/// The address of a document's page, or of a picture or media file; "" for an unknown type.
QString replaceSuffix(const Configuration& config, const QString& converType, const QString& url,
                      const QString& fileType, double page);
/// The address to play; "" for a document or an unknown type.
QString replaceVideoSuffix(const QString& url, const QString& fileType);

/// Moves an address to the host through which this deployment reaches the file server.
QString replaceFserverUrl(const Configuration& config, const QString& url);

} // namespace parlobox
