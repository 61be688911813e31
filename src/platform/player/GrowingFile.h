#pragma once

#include "platform/player/Engine.h"

#include <QTemporaryFile>

#include <condition_variable>
#include <mutex>

namespace parlobox::player {

/// A download in a temporary file: the UI thread appends, and the engine reads behind it.
class GrowingFile final : public ByteSource {
public:
    /// Returns why the bytes cannot be kept, or nothing. `total` is -1 when unknown.
    QString append(const QByteArray& bytes, qint64 total);
    void complete();
    /// Releases a reader that waits.
    void giveUp();
    /// Once the headers are read, any jump is one that the user asked for and is worth a wait.
    void allowAllJumps();
    qint64 loaded() const;

    qint64 read(qint64 offset, char* buffer, qint64 size) override;
    qint64 size() const override;
    bool canJumpTo(qint64 offset) const override;

private:
    void change(auto edit);

    QTemporaryFile m_file;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QByteArray m_signature;
    qint64 m_loaded = 0;
    qint64 m_total = -1;
    bool m_givenUp = false;
    bool m_allJumpsAllowed = false;
};

} // namespace parlobox::player
