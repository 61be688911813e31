#include "tests/support/Testing.h"

using namespace parlobox;

TEST(Value, ConvertsToNumbersAsPeersDo) {
    const std::pair<Value, double> cases[] = {{" 12.5 ", 12.5}, {"", 0},       {"12x", NaN}, {"inf", NaN},
                                              {"0x1F", 31},     {"1e3", 1000}, {nullptr, 0}, {Value(), NaN},
                                              {true, 1},        {"1,5", NaN}};
    for (const auto& [value, number] : cases)
        EXPECT_EQ(Value(value.toNumber()), Value(number)) << describe(value).toStdString();
}

TEST(Value, WholeNumbersAreCutAndWrap) {
    const std::pair<double, int> cases[] = {
        {-1.9, -1}, {NaN, 0}, {4294967301.0, 5}, {2147483648.0, INT_MIN}, {1e300, 0}};
    for (const auto& [number, whole] : cases)
        EXPECT_EQ(toInt(number), whole) << number;
}

TEST(Value, NumbersPrintInTheirShortestForm) {
    const std::pair<double, QString> cases[] = {
        {12, "12"}, {0.5, "0.5"}, {-0.0, "0"}, {1772442000000, "1772442000000"}, {1e21, "1e+21"}, {1e-7, "1e-7"}};
    for (const auto& [number, text] : cases)
        EXPECT_EQ(numberToText(number), text);
}

TEST(Value, NullIsNotTheEmptyText) {
    const Value message = Object{{"none", Text()}, {"empty", Text(QString())}, {"id", 7}};

    EXPECT_TRUE(message["none"].toText().isNull());
    EXPECT_TRUE(message["missing"]["deeper"].toText().isNull());
    EXPECT_EQ(message["empty"].toText(), "");
    EXPECT_NE(message["none"].toText(), "");
    EXPECT_EQ(message["id"].toText(), "7");
}
