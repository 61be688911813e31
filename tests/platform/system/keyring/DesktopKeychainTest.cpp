/*
 * Checks that secrets are kept only while a keyring runs, and that no file holds them as plain
 * text. Writes are not waited for; each read that follows must see their outcome in order.
 */
#include "platform/system/keyring/DesktopKeychain.h"

#include "tests/support/PrivateDesktop.h"
#include "tests/support/Testing.h"

#include <QDirIterator>

namespace parlobox {
namespace {

std::optional<QString> readSecret(const QString& key) {
    QObject owner;
    bool answered = false;
    std::optional<QString> result;
    // The keychain is a temporary that dies with this statement, yet its answer must still come,
    // and only from the event loop. The owner has to live until then.
    DesktopKeychain().read(key, &owner, [&](const std::optional<QString>& secret) {
        answered = true;
        result = secret;
    });
    EXPECT_FALSE(answered);
    EXPECT_TRUE(waitUntil([&] { return answered; }));
    return result;
}

void expectNoFileHolds(const QString& folder, const QByteArray& text) {
    // Without the Hidden flag, files whose names start with a dot would be passed over.
    for (QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); files.hasNext();)
        EXPECT_FALSE(readFile(files.next()).contains(text)) << files.filePath().toStdString();
}

// One test, because the keyring's library keeps its first bus connection for the life of the process.
TEST(DesktopKeychain, RemembersOnlyWhileAKeyringRunsAndNeverInTheClear) {
    PrivateDesktop desktop;
    qputenv("DBUS_SESSION_BUS_ADDRESS", desktop.busAddress().toUtf8());
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    DesktopKeychain keychain;

    keychain.write("school", "unsheltered");
    EXPECT_EQ(readSecret("school"), std::nullopt);
    expectNoFileHolds(qEnvironmentVariable("XDG_CONFIG_HOME"), "unsheltered");

    desktop.startKeyring();
    keychain.write("school", "replaced");
    keychain.write("school", "sheltered 密码");
    keychain.write("college", "other");
    EXPECT_EQ(readSecret("school"), "sheltered 密码");
    expectNoFileHolds(desktop.home(), "sheltered");

    // The owner dies at the end of this statement, before events run. The reads below run them,
    // which would expose a handler that is still called.
    keychain.read("school", std::make_unique<QObject>().get(), [](auto&&) { ADD_FAILURE() << "the owner is gone"; });
    keychain.remove("school");
    EXPECT_EQ(readSecret("school"), std::nullopt);
    EXPECT_EQ(readSecret("college"), "other");
}

} // namespace
} // namespace parlobox
