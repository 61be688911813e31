#pragma once

#include <QString>

#include <map>

namespace parlobox::devserver {

class Rooms;

/// What the files of each room take on the disk, against what the room may take. Uploads, the pages made of them
/// and photos all count, so that no address fills the disk beyond the rooms' sizes.
class Storage {
public:
    /// A room without a `totalStorageSize` in its settings may take this many MB.
    static constexpr double DEFAULT_MB = 1024;
    /// What refuses an upload or a conversion that does not fit, as "checkDirSize" says it.
    static constexpr const char* FULL = "The room's storage is full.";
    static constexpr const char* FULL_ZH = "房间存储空间已满。";

    explicit Storage(Rooms& rooms) : m_rooms(rooms) {}

    /// In bytes; 0 for an unknown room.
    qint64 capacity(const QString& roomID) const;
    qint64 used(const QString& roomID) const;
    /// False for an unknown room too.
    bool fits(const QString& roomID, qint64 bytes) const;

    /// Counts the file for the room at the size that it has now; one that is counted already is counted anew.
    void keep(const QString& roomID, const QString& path);
    /// Deletes the file, and frees what it took.
    void remove(const QString& path);

private:
    struct File {
        QString roomID;
        qint64 bytes = 0;
    };

    Rooms& m_rooms;
    /// By path.
    std::map<QString, File> m_files;
    /// By room.
    std::map<QString, qint64> m_used;
};

} // namespace parlobox::devserver
