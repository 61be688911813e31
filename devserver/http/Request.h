#pragma once

#include "platform/http/Form.h"

#include <QByteArrayView>
#include <QHash>
#include <QHostAddress>

#include <memory>
#include <optional>
#include <vector>

namespace parlobox::devserver {

/// Received bytes, held in memory or in a mapped temporary file. Copies and slices share them.
class Blob {
public:
    Blob() = default;
    explicit Blob(QByteArray bytes);
    Blob(std::shared_ptr<const void> storage, QByteArrayView view) : m_storage(std::move(storage)), m_view(view) {}

    QByteArrayView view() const { return m_view; }
    QByteArray toByteArray() const { return m_view.toByteArray(); }
    qint64 size() const { return m_view.size(); }
    Blob sliced(qsizetype start, qsizetype length) const { return {m_storage, m_view.sliced(start, length)}; }

    /// Writes the file, and the folders above it.
    bool saveAs(const QString& path) const;

private:
    std::shared_ptr<const void> m_storage;
    QByteArrayView m_view;
};

struct UploadedFile {
    QString field;
    /// As the client gave it: never use it in a path unchecked.
    QString fileName;
    Blob content;
};

struct Request {
    QByteArray method;
    /// Decoded, and without the query.
    QString path;
    /// By lower-case name.
    QHash<QByteArray, QByteArray> headers;
    /// The query's variables, and those of a form or multipart body.
    Form form;
    Blob body;
    std::vector<UploadedFile> files;
    QHostAddress peer;
    bool keepAlive = true;

    /// Reads the request line and the headers, given without the blank line. None when they are malformed.
    static std::optional<Request> parseHead(const QByteArray& head);
    /// Takes the body, and the variables and files in it. False for a broken multipart body.
    bool setBody(Blob content);
};

} // namespace parlobox::devserver
