/*
 * Checks that stored records survive in a new instance, stay inside their folder whatever their
 * name, and read as absent once damaged.
 */
#include "client/core/ShareObjUtil.h"

#include "tests/support/Testing.h"

#include <QDir>
#include <QTemporaryDir>

using namespace parlobox;

TEST(ShareObjUtil, NamesCannotLeaveTheFolderAndDamageReadsAsNoRecord) {
    const QTemporaryDir home;
    const QString name = "kickLocalSO-../../x-1";
    ShareObjUtil(home.filePath("stores")).setLocalShareObj(name, {{"time", 5}});
    const auto files = QDir(home.filePath("stores")).entryInfoList(QDir::Files);
    ASSERT_EQ(files.size(), 1);

    ShareObjUtil later(home.filePath("stores"));
    EXPECT_EQ(later.getLocalShareObj(name), Object({{"time", 5}}));
    // Cutting the file to 12 bytes leaves an incomplete record.
    ASSERT_TRUE(QFile::resize(files.first().filePath(), 12));
    EXPECT_EQ(later.getLocalShareObj(name), std::nullopt);
}

TEST(ShareObjUtil, ARecordThatCannotBeWrittenLastsForTheRun) {
    // Nothing can be created below /dev/null, so records live in memory only. An update needs an
    // existing record, hence the empty result before the first set.
    ShareObjUtil stores("/dev/null/stores");
    stores.update("settings", {{"camIndex", 2}});
    EXPECT_EQ(stores.getLocalShareObj("settings"), std::nullopt);

    stores.setLocalShareObj("settings", {{"camIndex", 1}});
    stores.update("settings", {{"camIndex", 2}});
    EXPECT_EQ(stores.getLocalShareObj("settings"), Object({{"camIndex", 2}}));
}
