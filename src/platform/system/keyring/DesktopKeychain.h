#pragma once

#include "platform/system/Keychain.h"

namespace parlobox {

/// The desktop's keyring or wallet. It never falls back to a plain file.
class DesktopKeychain final : public Keychain {
public:
    void read(const QString& key, QObject* owner, ReadHandler onRead) override;
    void write(const QString& key, const QString& secret) override;
    void remove(const QString& key) override;
};

} // namespace parlobox
