/*
 * Starts the client on settings files that are damaged, mistyped or impossible to write, and
 * checks that it still gets into the room. SetUp() makes a healthy first run, which supplies the
 * file names to damage and the default state to compare with. Each test then joins as ann with a
 * store folder prepared for the case. The last test checks instead how a file is replaced on a
 * write.
 */
#include "client/whiteboard/Whiteboard.h"
#include "tests/support/classroom/Classroom.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <unistd.h>

using namespace parlobox;

namespace {

/// What the stores give a client once it is in the room.
Value storedState(Participant& participant) {
    // Gathers the values as the client holds them in memory, not as the files have them, so a
    // damaged file counts as harmless when the result equals the defaults.
    return Object{{"settings", toValue(participant.model().settings)},
                  {"font", toValue(participant.model().font)},
                  {"whiteboard", toValue(participant.whiteboard.toolbar.settings)},
                  {"server", participant.model().launch.server()}};
}

QStringList storeFiles(const QString& folder) {
    return QDir(folder).entryList(QDir::Files);
}

class DamagedStores : public ClassroomTest {
protected:
    /// A first run: every store is written with its defaults.
    void SetUp() override {
        Participant& first = classroom.join("ann", {.storeFolder = m_folders.filePath("first")});
        // A fatal failure here keeps the test body from running, so no test compares against
        // defaults that were never read.
        ASSERT_TRUE(first.model().live.currentRoom());
        defaults = storedState(first);
        names = storeFiles(m_folders.filePath("first"));
        classroom.remove(first);
    }

    // Lives as long as the test; the "first" folder in it stays filled after the client is
    // removed, and later tests copy from it or start on it.
    QTemporaryDir m_folders;
    Value defaults;
    QStringList names;
};

TEST_F(DamagedStores, GarbageTruncatedOrMistypedFilesGiveTheDefaults) {
    // With no names the loops below would damage nothing and the test would pass without checking
    // anything.
    ASSERT_GE(names.size(), 3) << names.join(' ').toStdString();
    // Half of its 59 bytes is 29, which cuts the text inside the key soundVolume.
    const QByteArray whole = R"({"obj": {"camIndex": 0, "soundVolume": 50, "fontSize": 12}})";
    const std::vector<std::pair<const char*, QByteArray>> damages{
        {"garbage", QByteArray("\x00\xff\x13 not json {{{", 16)},
        {"truncated", whole.left(whole.size() / 2)},
        {"empty", ""},
        {"a list", "[1, 2, 3]"},
        {"a number", "12"},
        {"a text record", R"({"obj": "settings"})"},
        {"a list record", R"({"obj": [{"camIndex": 1}]})"},
    };
    for (const auto& [kind, bytes] : damages) {
        SCOPED_TRACE(kind);
        // A folder for each kind, so that no client starts on files an earlier one has written.
        const QString folder = m_folders.filePath(kind);
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString& name : names) {
            QFile file(folder + '/' + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }

        Participant& ann = classroom.join("ann", {.storeFolder = folder});

        EXPECT_TRUE(ann.model().live.currentRoom());
        EXPECT_EQ(storedState(ann), defaults);
        classroom.remove(ann);
    }
}

TEST_F(DamagedStores, MembersOfTheWrongTypeDoNotBreakTheClient) {
    const QString folder = m_folders.filePath("mistyped");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& name : names) {
        QFile source(m_folders.filePath("first/") + name);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QJsonObject record = QJsonDocument::fromJson(source.readAll())["obj"].toObject();
        // An empty record would leave no member to mistype.
        ASSERT_FALSE(record.isEmpty()) << name.toStdString();
        const QJsonValue wrong[]{QJsonObject{{"x", QJsonArray{1}}}, QString(100'000, u'9'), "12x", QJsonArray{},
                                 -1e308};
        // Deals the wrong values out in turn and starts over after the fifth: the first key gets
        // the object, the second the long text, the sixth the object again.
        int turn = 0;
        for (const QString& key : record.keys())
            record[key] = wrong[turn++ % std::size(wrong)];
        QFile damaged(folder + '/' + name);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(QJsonDocument(QJsonObject{{"obj", record}}).toJson());
    }

    Participant& ann = classroom.join("ann", {.storeFolder = folder});
    // Gives work that runs some time after the join a chance to meet the bad values as well.
    classroom.advance(10s);

    // Being in the room is all that is asked here; which values the client makes of the mistyped
    // members is left open.
    EXPECT_TRUE(ann.model().live.currentRoom());
}

TEST_F(DamagedStores, AFolderThatCannotBeWrittenGivesTheDefaults) {
    // Under a plain file, which not even the superuser can make a folder in.
    QFile blocker(m_folders.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    Participant& ann = classroom.join("ann", {.storeFolder = blocker.fileName() + "/stores"});

    EXPECT_TRUE(ann.model().live.currentRoom());
    EXPECT_EQ(storedState(ann), defaults);
    // What the user changes lasts for the run.
    ann.core.stores.storeSettings({{"soundVolume", 33}});
    // No file can hold the 33, so reading it back shows that the stores keep it in memory.
    EXPECT_EQ(ann.core.stores.getLocalShareObj(ann.model().config.settingLocalSOName()).value()["soundVolume"], 33);
}

TEST_F(DamagedStores, AWriteReplacesTheFileInsteadOfChangingIt) {
    const QString folder = m_folders.filePath("first");
    Participant& ann = classroom.join("ann", {.storeFolder = folder});
    const QString settings = folder + '/' + names.filter("setting", Qt::CaseInsensitive).value(0);
    ASSERT_TRUE(QFile::exists(settings)) << names.join(' ').toStdString();
    // A second name for the old file keeps what it held, unless the write went into that file itself.
    ASSERT_EQ(::link(qPrintable(settings), qPrintable(settings + ".old")), 0);
    QFile old(settings + ".old");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray before = old.readAll();

    ann.core.stores.storeSettings({{"soundVolume", 33}});

    // The first readAll() left the position at the end, where a second one would return nothing.
    old.seek(0);
    EXPECT_EQ(old.readAll(), before);
    // Opened by its path after the write, so this is the new file, while the handle above still
    // reads the old one.
    QFile now(settings);
    ASSERT_TRUE(now.open(QIODevice::ReadOnly));
    // Shows that the write did take place; without it an unchanged old file would prove nothing.
    EXPECT_NE(now.readAll(), before);
}

} // namespace
