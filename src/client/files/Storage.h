#pragma once

#include "client/core/Fields.h"

#include <functional>

namespace parlobox {

struct Core;

/// A size in MB of 1024 × 1024 bytes, to the nearest hundredth.
double megabytes(qint64 bytes);

/// The room's storage account, as the last "checkDirSize" reply gave it.
class Storage {
public:
    explicit Storage(Core& core) : m_core(core) {}

    /// In MB.
    Observable<double> totalStorageSize;
    Observable<double> usedStorageSize;
    Observable<double> storageCycle;

    /// Whether the room keeps an account that "checkDirSize" checks.
    bool isAccounted() const;
    /// Runs `then` once the room can take a file of this size, at once for a room without an account, and
    /// `otherwise` when it cannot or the question goes unanswered.
    void checkDirSize(std::function<void()> then = {}, double fileSize = 0, bool message = true,
                      std::function<void()> otherwise = {});

private:
    Core& m_core;
};

} // namespace parlobox
