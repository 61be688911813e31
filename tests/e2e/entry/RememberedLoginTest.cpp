/*
 * Checks that a remembered password survives in the desktop keyring and nowhere in plain text on
 * disk. A first participant logs in with the box ticked and leaves; a second, launched with the
 * same store folder and keychain, must find the login form filled in.
 */
#include "client/session/Session.h"
#include "platform/system/keyring/DesktopKeychain.h"
#include "tests/support/PrivateDesktop.h"
#include "tests/support/classroom/Classroom.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QTest>

namespace parlobox {
namespace {

// Reads hidden files and subfolders too, and names each file that holds the text instead of
// stopping at the first.
void expectNoFileHolds(const QString& folder, const QByteArray& text) {
    for (QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); files.hasNext();)
        EXPECT_FALSE(readFile(files.next()).contains(text)) << files.filePath().toStdString();
}

// One test, because the keyring's library keeps its first bus connection for the life of the process.
TEST(RememberedLogin, LivesInTheKeyringAndFillsTheNextStart) {
    PrivateDesktop desktop;
    // Must precede the first use of the keyring, whose bus connection then stays as it is.
    qputenv("DBUS_SESSION_BUS_ADDRESS", desktop.busAddress().toUtf8());
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    desktop.startKeyring();
    DesktopKeychain keychain;
    Classroom classroom;
    const QTemporaryDir stores;
    const ParticipantOptions options{.storeFolder = stores.path(), .withWindow = true, .keychain = &keychain};

    auto& ann = classroom.launch(options);
    ann.type("tiRoomID", "101");
    ann.type("tiAccount", "ann");
    ann.type("tiPassword", "demo");
    ann.click("cbRememberLogin");
    ASSERT_TRUE(ann.find<QCheckBox>("cbRememberLogin")->isChecked());
    QTest::keyClick(ann.find<QWidget>("tiPassword"), Qt::Key_Return);
    classroom.settle();
    ASSERT_EQ(ann.state(), STATE_VIEW_ROOM);
    ann.session.exit.leaveRoom();
    classroom.settle();
    expectNoFileHolds(stores.path(), "demo");
    expectNoFileHolds(desktop.home(), "demo");

    auto& again = classroom.launch(options);
    // The password may arrive after the window is up, so it is waited for before the other fields
    // are checked.
    ASSERT_TRUE(waitUntil([&] { return again.find<QLineEdit>("tiPassword")->text() == "demo"; }));
    EXPECT_EQ(again.find<QLineEdit>("tiAccount")->text(), "ann");
    EXPECT_TRUE(again.find<QCheckBox>("cbRememberLogin")->isChecked());
    again.screenshot("login-remembered");
}

} // namespace
} // namespace parlobox
