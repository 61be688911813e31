/*
 * Checks the client's plain data layer: records and configuration read from objects or XML, the
 * ordering of the user list, file addresses and display texts. The record tests centre on missing
 * values, whose replacement depends on the source they were read from.
 */
#include "client/core/FileAddresses.h"
#include "client/core/QmliveModelLocator.h"
#include "client/core/StringUtil.h"
#include "tests/support/Testing.h"

#include <QAbstractItemModelTester>

using namespace parlobox;

namespace {

XmlElement xml(const QByteArray& children) {
    return XmlElement::parse("<web>" + children + "</web>").value();
}

TEST(Records, WhatIsMissingDependsOnTheSource) {
    // An object leaves a missing text null and a missing number NaN, whereas XML gives "" and 0.
    // Some fields have defaults of their own, such as showReg and downloadFlag, and a null source
    // yields the record's defaults, such as a width of 640.
    const RoomPtr fromMessage = Room::parseObject(Object{{"id", 12}, {"showReg", nullptr}, {"downloadFlag", 0}});
    EXPECT_EQ(fromMessage->id(), "12");
    EXPECT_TRUE(fromMessage->note().isNull());
    EXPECT_TRUE(std::isnan(fromMessage->screenWidth()));
    EXPECT_EQ(fromMessage->showReg(), 1);
    EXPECT_EQ(fromMessage->downloadFlag(), 0);

    const RoomPtr fromXml = Room::parseObject(xml("<roomMode> 2 </roomMode>"));
    EXPECT_EQ(fromXml->roomMode(), 2);
    EXPECT_EQ(fromXml->note(), "");
    EXPECT_EQ(fromXml->screenWidth(), 0);
    EXPECT_EQ(fromXml->downloadFlag(), 1);

    EXPECT_EQ(Room::parseObject(Value(nullptr))->screenWidth(), 640);
    EXPECT_TRUE(User::parseObject(Object{{"validateKey", "k"}})->validateKey().isNull());
}

TEST(Configuration, DefaultsAndOverrides) {
    // Unreadable numbers fall back to the default, but 0 is kept for frameRate and replaced by 320
    // for live_w. The word "null" counts as no value.
    Configuration config =
        Configuration::read(xml("<defaultVideoModeFPS>x</defaultVideoModeFPS><frameRate>0</frameRate>"
                                "<live_w>0</live_w><converType>null</converType>"
                                "<debugFlag>TRUE</debugFlag><faceDir>/a/</faceDir>"));
    EXPECT_EQ(config.defaultVideoModeFPS, 15);
    EXPECT_EQ(config.frameRate, 0);
    EXPECT_EQ(config.liveWidth, 320);
    EXPECT_EQ(config.converType, ".png");
    EXPECT_EQ(config.debugFlag, "true");

    // An empty element sets 0, an absent one keeps the old value, and frameRate cannot be
    // overridden by a room.
    config.applyRoomOverrides(xml("<uploadMaxSize/><frameRate>5</frameRate>"));
    EXPECT_EQ(config.uploadMaxSize, 0);
    EXPECT_EQ(config.faceDir, "/a/");
    EXPECT_EQ(config.frameRate, 0);
}

TEST(XmlElement, RefusesEndlessNesting) {
    EXPECT_FALSE(XmlElement::parse(QByteArray("<a>").repeated(70'000) + QByteArray("</a>").repeated(70'000)));
}

TEST(UserList, KeepsItsOrderThroughEveryChange) {
    const auto user = [](const char* id, const char* type, double onMic, double micNO) {
        return User::parseObject(Object{{"id", id}, {"userType", type}, {"onMic", onMic}, {"micNO", micNO}});
    };
    UserList list;
    // The tester aborts as soon as the list's model signals do not match its rows.
    const QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto ids = [&] {
        QString joined;
        for (const auto& row : list.rows())
            joined += row->id().str();
        return joined;
    };

    // The host comes first, then onMic 2, then onMic 1 by rising micNO, then the rest: h, w, a, c,
    // n.
    list.reset({user("n", "isUser", NaN, NaN), user("c", "isUser", 1, 3), user("w", "isUser", 2, 9)});
    list.add(*user("h", "isServer", 0, 0));
    list.add(*user("a", "isUser", 1, 1));
    EXPECT_EQ(ids(), "hwacn");

    list.update("w", [](User& row) { row.onMic = 0; });
    list.update("n", [](User& row) { row.onMic = 2; });
    list.remove(list.find("a"));
    EXPECT_EQ(ids(), "hncw");
    EXPECT_EQ(list.find("a"), nullptr);
}

TEST(Addresses, OfSharedFiles) {
    Configuration config;
    // Only the last suffix is cut, so "deck.v2" survives. Documents get a page number, videos
    // become flv, and the upper-case "PPT" is not recognised.
    EXPECT_EQ(replaceSuffix(config, "jpg", "x/deck.v2.pptx", "pptx", 3), "x/deck.v2_3.jpg");
    EXPECT_EQ(replaceSuffix(config, "null", "x/deck.pdf", "pdf", 1), "x/deck_1.png");
    EXPECT_EQ(replaceSuffix(config, "", "x/clip.wmv", "wmv", 1), "x/clip.flv");
    EXPECT_EQ(replaceSuffix(config, "", "x/deck.PPT", "PPT", 1), "");

    config.domain = "in.example";
    config.replaceFserver = "in.example|out.example";
    // Only the first occurrence is replaced, so the path keeps its text.
    EXPECT_EQ(replaceFserverUrl(config, "http://out.example/out.example"), "http://in.example/out.example");
    EXPECT_EQ(replaceRepeatBackslash("http://h//a"), "http://h/a");
}

TEST(Texts, ForDisplay) {
    EXPECT_EQ(getCutRtmpIP("rtmp://192.168.100.200:1935/v"), "192.*00.200");
    EXPECT_EQ(getCutRtmpIP("rtmp://host/v"), "");
    EXPECT_EQ(getMinuteTimeBySecond(6000), "100:00");
    EXPECT_EQ(encodeUriComponent("a b&(é)+"), "a%20b%26(%C3%A9)%2B");
    EXPECT_EQ(Metrics::getRate(1000, 1000), 0.588);
}

} // namespace
