#pragma once

#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace parlobox {

/// The device's protected storage. Operations take effect in the order given, and none of them waits.
/// Where there is no such storage, nothing is remembered.
class Keychain {
public:
    using ReadHandler = std::function<void(const std::optional<QString>& secret)>;

    virtual ~Keychain() = default;

    /// `onRead` runs later, unless `owner` is gone by then. A locked keyring may never answer: do not wait for it.
    virtual void read(const QString& key, QObject* owner, ReadHandler onRead) = 0;
    virtual void write(const QString& key, const QString& secret) = 0;
    virtual void remove(const QString& key) = 0;
};

} // namespace parlobox
