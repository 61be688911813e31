/*
 * Gathers a request's body as it arrives, up to 1 MiB in memory and beyond that in a temporary
 * file, which is mapped at the end and not read back.
 */
#include "devserver/http/BodySpool.h"

#include <QTemporaryFile>

namespace parlobox::devserver {

namespace {

constexpr qint64 MAX_MEMORY_BYTES = 1 << 20;

} // namespace

BodySpool::BodySpool(qint64 length) : m_length(length) {
    if (length > MAX_MEMORY_BYTES)
        m_file = std::make_shared<QTemporaryFile>();
}

bool BodySpool::append(const QByteArray& bytes) {
    m_received += bytes.size();
    if (m_file)
        return (m_file->isOpen() || m_file->open()) && m_file->write(bytes) == bytes.size();
    m_memory += bytes;
    return true;
}

std::optional<Blob> BodySpool::finish() {
    if (!m_file)
        return Blob(std::move(m_memory));
    // Flushed first, since the mapping does not show what is still in the file's write buffer.
    const uchar* mapped = m_file->flush() ? m_file->map(0, m_length) : nullptr;
    if (!mapped)
        return std::nullopt;
    // The view points into the mapping, which ends with the file object, so the file goes along.
    return Blob(m_file, QByteArrayView(mapped, m_length));
}

} // namespace parlobox::devserver
