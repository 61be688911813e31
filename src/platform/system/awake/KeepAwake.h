#pragma once

#include <QDBusConnection>
#include <QObject>

#include <optional>

namespace parlobox {

/// Holds off the desktop's screensaver and idle sleep while it lives. It waits for no answer, and does nothing on a
/// desktop without the screensaver service.
class KeepAwake : public QObject {
public:
    /// The desktop may show `reason` to the user.
    explicit KeepAwake(const QString& reason, const QDBusConnection& bus = QDBusConnection::sessionBus());
    ~KeepAwake() override;

    bool isGranted() const { return m_cookie.has_value(); }

private:
    QDBusConnection m_bus;
    std::optional<uint> m_cookie;
};

} // namespace parlobox
