/*
 * Keeps a running sum of disk bytes for each room, so that fits() need not scan folders. The sum
 * of a room equals the bytes of its entries in `m_files`, which keep() and remove() maintain
 * together. keep() does not check the limit, so callers ask fits() first, and it reads the size
 * from the disk, so the file must be written by then.
 */
#include "devserver/core/Storage.h"

#include "devserver/core/Room.h"

#include <QFile>
#include <QFileInfo>

namespace parlobox::devserver {

namespace {

constexpr qint64 BLOCK_BYTES = 4096;

/// As the disk counts it: in whole blocks, and at least one, so that empty files too have their price.
qint64 blocksOf(const QString& path) {
    const qint64 size = QFileInfo(path).size();
    // Rounds up: 4097 bytes are 2 blocks, hence 8192.
    return std::max<qint64>(1, (size + BLOCK_BYTES - 1) / BLOCK_BYTES) * BLOCK_BYTES;
}

} // namespace

qint64 Storage::capacity(const QString& roomID) const {
    const Room* room = m_rooms.find(roomID);
    if (!room)
        return 0;
    const Value size = room->settings["totalStorageSize"];
    return qint64((size.isAbsent() ? DEFAULT_MB : size.toNumber()) * 1024 * 1024);
}

qint64 Storage::used(const QString& roomID) const {
    const auto found = m_used.find(roomID);
    return found == m_used.end() ? 0 : found->second;
}

bool Storage::fits(const QString& roomID, qint64 bytes) const {
    return m_rooms.find(roomID) && used(roomID) + bytes <= capacity(roomID);
}

void Storage::keep(const QString& roomID, const QString& path) {
    File& file = m_files[path];
    // A new path has an empty room here. For a known one, the old bytes are taken from the room
    // that had them, which may be another.
    if (!file.roomID.isEmpty())
        m_used[file.roomID] -= file.bytes;
    file = {roomID, blocksOf(path)};
    m_used[roomID] += file.bytes;
}

void Storage::remove(const QString& path) {
    QFile::remove(path);
    // A file that was never counted is deleted all the same, but changes no sum.
    const auto found = m_files.find(path);
    if (found == m_files.end())
        return;
    m_used[found->second.roomID] -= found->second.bytes;
    m_files.erase(found);
}

} // namespace parlobox::devserver
