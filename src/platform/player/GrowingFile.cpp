#include "platform/player/GrowingFile.h"

#include <algorithm>

namespace parlobox::player {

namespace {

/// A reply that never ends must not fill the disk.
constexpr qint64 MAX_BYTES = qint64(4) << 30;
constexpr qsizetype SIGNATURE_SIZE = 8;

/// Whether the file starts with an MP4 box.
bool isMp4(const QByteArray& signature) {
    return QByteArrayList{"ftyp", "moov", "mdat", "free", "wide"}.contains(signature.mid(4));
}

} // namespace

void GrowingFile::change(auto edit) {
    const std::scoped_lock lock(m_mutex);
    edit();
    m_changed.notify_all();
}

QString GrowingFile::append(const QByteArray& bytes, qint64 total) {
    const std::scoped_lock lock(m_mutex);
    if (std::max(total, m_loaded + bytes.size()) > MAX_BYTES)
        return "the file is too large";
    if (!(m_file.isOpen() || m_file.open()) || !m_file.seek(m_loaded) || m_file.write(bytes) != bytes.size() ||
        !m_file.flush())
        return m_file.errorString();
    m_signature += bytes.left(SIGNATURE_SIZE - m_signature.size());
    m_loaded += bytes.size();
    m_total = total;
    m_changed.notify_all();
    return {};
}

void GrowingFile::complete() {
    change([this] { m_total = m_loaded; });
}

void GrowingFile::giveUp() {
    change([this] { m_givenUp = true; });
}

void GrowingFile::allowAllJumps() {
    change([this] { m_allJumpsAllowed = true; });
}

qint64 GrowingFile::loaded() const {
    const std::scoped_lock lock(m_mutex);
    return m_loaded;
}

qint64 GrowingFile::read(qint64 offset, char* buffer, qint64 size) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_givenUp || offset < m_loaded || m_loaded == m_total; });
    if (m_givenUp)
        return -1;
    if (offset >= m_loaded)
        return 0;
    return m_file.seek(offset) ? m_file.read(buffer, std::min(size, m_loaded - offset)) : -1;
}

qint64 GrowingFile::size() const {
    const std::scoped_lock lock(m_mutex);
    return m_total;
}

bool GrowingFile::canJumpTo(qint64 offset) const {
    // MP3, WAV and FLV readers look at the end of a file for extras, which would hold the start up until the whole
    // file is here. An MP4 may keep its index there, and cannot start without it.
    const std::scoped_lock lock(m_mutex);
    return offset <= m_loaded || m_allJumpsAllowed || isMp4(m_signature);
}

} // namespace parlobox::player
