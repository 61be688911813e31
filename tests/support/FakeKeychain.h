#pragma once

#include "platform/system/Keychain.h"

#include <QMap>
#include <QObject>

namespace parlobox {

/// Secrets in memory. Like a real keyring it answers from the event loop, and not at all while it is locked.
class FakeKeychain final : public Keychain {
public:
    void read(const QString& key, QObject* owner, ReadHandler onRead) override {
        const auto secret = secrets.contains(key) ? std::optional(secrets[key]) : std::nullopt;
        if (!locked)
            QMetaObject::invokeMethod(owner, [onRead, secret] { onRead(secret); }, Qt::QueuedConnection);
    }
    void write(const QString& key, const QString& secret) override { secrets[key] = secret; }
    void remove(const QString& key) override { secrets.remove(key); }

    QMap<QString, QString> secrets;
    bool locked = false;
};

} // namespace parlobox
