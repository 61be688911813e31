#include "platform/system/awake/KeepAwake.h"

#include "tests/support/PrivateDesktop.h"
#include "tests/support/Testing.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMutex>

namespace parlobox {
namespace {

/// Records the calls, which arrive on the bus's own thread, and answers none by itself.
class ScreenSaver : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        const QMutexLocker lock(&m_mutex);
        m_calls.append(message);
        // True claims the call as handled, so Qt sends no error reply and the caller waits until
        // the test answers.
        return true;
    }

    QDBusMessage nextCall() {
        QDBusMessage call;
        // The lock is taken anew for each try, so that the bus's thread can append in between. If
        // no call comes, the expectation fails and an invalid message is returned.
        EXPECT_TRUE(waitUntil([&] {
            const QMutexLocker lock(&m_mutex);
            if (!m_calls.isEmpty())
                call = m_calls.takeFirst();
            return call.type() != QDBusMessage::InvalidMessage;
        }));
        return call;
    }

private:
    QMutex m_mutex;
    QList<QDBusMessage> m_calls;
};

TEST(KeepAwake, InhibitsTheScreenSaverWhileItLivesWithoutWaitingForIt) {
    const PrivateDesktop desktop;
    ScreenSaver screenSaver;
    QDBusConnection service = QDBusConnection::connectToBus(desktop.busAddress(), "service");
    ASSERT_TRUE(service.registerVirtualObject("/org/freedesktop/ScreenSaver", &screenSaver));
    ASSERT_TRUE(service.registerService("org.freedesktop.ScreenSaver"));
    {
        const KeepAwake awake("In a lesson", QDBusConnection::connectToBus(desktop.busAddress(), "client"));
        const QDBusMessage inhibit = screenSaver.nextCall();
        EXPECT_EQ(inhibit.member(), "Inhibit");
        EXPECT_EQ(inhibit.arguments().value(1).toString(), "In a lesson");
        // The constructor has already returned by now, so it cannot have waited for this reply. An
        // unsigned 42 travels as D-Bus type "u", which the release must use as well.
        service.send(inhibit.createReply(42U));
        EXPECT_TRUE(waitUntil([&] { return awake.isGranted(); }));
    }
    const QDBusMessage release = screenSaver.nextCall();
    EXPECT_EQ(release.member(), "UnInhibit");
    EXPECT_EQ(release.signature(), "u");
    EXPECT_EQ(release.arguments().value(0).toUInt(), 42U);
    service.unregisterObject("/org/freedesktop/ScreenSaver");
    // Qt keeps a named connection open until it is disconnected by name, even when its handles are
    // gone.
    for (const char* name : {"client", "service"})
        QDBusConnection::disconnectFromBus(name);
}

TEST(KeepAwake, DoesNothingWithoutABus) {
    const KeepAwake awake("In a lesson");
    // Gives a late grant the chance to arrive before the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(awake.isGranted());
}

} // namespace
} // namespace parlobox
