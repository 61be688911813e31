/*
 * Checks that language files add up, that placeholders are filled and that bound texts follow a
 * language change.
 */
#include "client/core/Lang.h"

#include "tests/support/Testing.h"

using namespace parlobox;

TEST(Lang, FillsPlaceholdersInOrderAndFollowsTheLanguage) {
    Lang lang;
    ASSERT_TRUE(lang.addLang(R"(<lang value="zh_CN"><node key="A" value="甲{0}"/></lang>)"));
    ASSERT_TRUE(lang.addLang(R"(<lang value="en_US"><node key="A" value="{0} {1} {2}"/><node key="A"/></lang>)"));
    EXPECT_FALSE(lang.addLang("<lang value='fr'><node"));
    QString shown;
    QObject owner;
    // Arguments are inserted one after another: {0} turns into "{1}", then both {1} become 2.
    // Without a third argument, {2} stays.
    bindTo(&owner, [&] { shown = lang.getStrings("A", "{1}", 2); });
    EXPECT_EQ(shown, "2 2 {2}");

    lang.changeLan("zh_CN");

    EXPECT_EQ(shown, "甲2");
    EXPECT_EQ(lang.getStrings("missing", 1), "");
}
