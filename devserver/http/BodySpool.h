#pragma once

#include "devserver/http/Request.h"

#include <memory>
#include <optional>

class QTemporaryFile;

namespace parlobox::devserver {

/// Collects a request's body: a small one in memory, a large one on disk.
class BodySpool {
public:
    explicit BodySpool(qint64 length);

    qint64 missing() const { return m_length - m_received; }
    bool append(const QByteArray& bytes);
    /// None when the disk fails.
    std::optional<Blob> finish();

private:
    qint64 m_length;
    qint64 m_received = 0;
    QByteArray m_memory;
    std::shared_ptr<QTemporaryFile> m_file;
};

} // namespace parlobox::devserver
