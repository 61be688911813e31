#include "platform/amf/Codec.h"
#include "tests/support/Testing.h"

#include <QDir>

#include <cmath>
#include <map>

// Bytes that other people's programs wrote.

namespace parlobox::amf {
namespace {

using testing::HasSubstr;

Object named(const QString& className, Object object) {
    object.setClassName(className);
    return object;
}

Object asClass(const Value& foo) {
    return named("org.amf.ASClass", {{"baz", nullptr}, {"foo", foo}});
}

std::map<QString, Value> amf0Files() {
    const Object object{{"bar", 3.14}, {"foo", "baz"}};
    return {
        {"boolean", true},
        {"null", nullptr},
        {"undefined", Value()},
        {"number", 3.5},
        {"string", "this is a テスト"},
        {"complex-encoded-string", Object{{"shift", "Shift テスト"}, {"utf", "UTF テスト"}, {"zed", 5}}},
        {"date", Date{1590796800000}},
        {"time", Date{1045112400000}},
        {"ecma-ordinal-array", List{"a", "b", "c", "d"}},
        {"hash", Object{{"a", "b"}, {"c", "d"}}},
        {"empty-string-key-hash", Object{{"c", "d"}, {"a", "b"}, {"", "last"}}},
        {"object", object},
        {"untyped-object", Object{{"baz", nullptr}, {"foo", "bar"}}},
        {"typed-object", asClass("bar")},
        {"ref-test", Object{{"0", object}, {"1", object}}},
        {"strict-array", List{"a", "b", "c", "d"}},
        {"xml-doc", Xml{R"(<parent><child prop="test" /></parent>)"}},
    };
}

std::map<QString, Value> amf3Files() {
    const Value none = List();
    const Value numbers = List{1, 2, 3};
    const Value letters = List{"a", "b", "c"};
    const Value p = Object{{"foo_one", "bar_one"}};
    const Value q = Object{{"foo_two", ""}};
    const Value r = Object{{"foo_three", 42}};
    const Value twins = List(2, Object{{"foo", "bar"}});
    const Value collection = List{asClass("bar"), asClass("asdf")};
    const Value child = Object{{"children", none}, {"parent", Object{{"$ref", 0}}}};
    const Xml xml{R"(<parent><child prop="test"/></parent>)"};
    return {
        {"null", nullptr},
        {"false", false},
        {"true", true},
        {"0", 0},
        {"max", 268435455},
        {"min", -268435456},
        {"large-max", 268435456},
        {"large-min", -268435457},
        {"float", 3.5},
        {"bigNum", std::ldexp(1.0, 1000)},
        {"string", "String . String"},
        {"symbol", "foo"},
        {"string-ref", List{"foo", "str", "foo", "str", "foo", Object{{"str", "foo"}}}},
        {"empty-string-ref", List(2, "")},
        {"encoded-string-ref", List(2, "this is a テスト")},
        {"complex-encoded-string-array", List{5, "Shift テスト", "UTF テスト", 5}},
        {"date", Date{0}},
        {"date-ref", List(2, Date{0})},
        {"empty-array", none},
        {"primitive-array", List{1, 2, 3, 4, 5}},
        {"array-ref", List{numbers, letters, numbers, letters}},
        {"empty-array-ref", List(4, none)},
        {"associative-array",
         Object{{"asdf", "fdsa"}, {"foo", "bar"}, {"42", "bar"}, {"0", "bar1"}, {"1", "bar2"}, {"2", "bar3"}}},
        {"mixed-array", List{p, q, r, Object(), List{p, q, r}, none, 42, "", none, "", Object(), "bar_one", r}},
        {"hash", Object{{"answer", 42}, {"foo", "bar"}}},
        {"dynamic-object",
         Object{{"another_public_property", "a_public_value"}, {"nil_property", nullptr}, {"property_one", "foo"}}},
        {"typed-object", asClass("bar")},
        {"trait-ref", List{asClass("foo"), asClass("bar")}},
        {"object-ref", List{twins, "bar", twins}},
        {"graph-member", Object{{"children", List(2, child)}, {"parent", nullptr}}},
        {"array-collection", List{"foo", "bar"}},
        {"complex-array-collection", List{List{"foo", "bar"}, collection, collection}},
        {"byte-array", Value(QByteArray::fromHex("0003e38193e3828c7465737440"))},
        {"byte-array-ref", List(2, Value(QByteArray("ASDF")))},
        {"xml-doc", Xml{R"(<parent><child prop="test" /></parent>)"}},
        {"xml", xml},
        {"xml-ref", List(2, xml)},
        {"empty-dictionary", none},
        {"dictionary", List{List{"bar", "asdf1"}, List{asClass("baz"), "asdf2"}}},
        {"vector-int", List{4, -20, 12}},
        {"vector-uint", List{4, 20, 12}},
        {"vector-double", List{4.3, -20.6}},
        {"vector-object", List{asClass("foo"), asClass("bar"), asClass("baz")}},
    };
}

class AmfVectors : public testing::Test {
protected:
    void SetUp() override {
        if (vectorsPath("amf").isEmpty())
            GTEST_SKIP() << "PARLOBOX_VECTORS does not name the folder of reference data";
    }

    static QByteArray file(const QString& name) { return readFile(vectorsPath("amf/" + name + ".bin")); }

    static void expectFile(const QString& name, std::optional<Value> (Reader::*read)(), const Value& expected) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = file(name);
        Reader reader(bytes, Cycles::Mark);
        const std::optional<Value> value = (reader.*read)();
        ASSERT_EQ(value, expected) << reader.error().toStdString();
        EXPECT_EQ(describe(*value), describe(expected)) << "class names or member order differ";
        EXPECT_TRUE(reader.atEnd());
        for (qsizetype size = 0; size < bytes.size(); ++size) {
            Reader truncated(QByteArrayView(bytes).first(size), Cycles::Mark);
            EXPECT_EQ((truncated.*read)(), std::nullopt) << "cut to " << size;
        }
    }

    /// The arguments of each command that the server sent, by the label of its line. The first of a label counts.
    static std::map<QByteArray, List> serverArguments() {
        std::map<QByteArray, List> arguments;
        for (const QByteArray& line : readFile(vectorsPath("rtmp-messages.txt")).split('\n')) {
            if (!line.contains(" <- type=20 "))
                continue;
            const QByteArray body = QByteArray::fromHex(line.split(' ').last());
            Reader reader(body);
            List values;
            while (!reader.atEnd() && reader.error().isEmpty())
                values.push_back(reader.readAmf0().value_or(Value()));
            EXPECT_EQ(reader.error(), "") << line.toStdString();
            if (values.size() >= 3)
                arguments.try_emplace(line.split(' ').first(), values.begin() + 3, values.end());
        }
        return arguments;
    }
};

TEST_F(AmfVectors, EveryFileReadsAsItsValueAndNoPrefixOfItReads) {
    for (const auto& [name, expected] : amf0Files())
        expectFile("amf0-" + name, &Reader::readAmf0, expected);
    for (const auto& [name, expected] : amf3Files())
        expectFile("amf3-" + name, &Reader::readAmf3, expected);
    const std::size_t unreadable = 1;
    EXPECT_THAT(QDir(vectorsPath("amf")).entryList({"*.bin"}),
                testing::SizeIs(amf0Files().size() + amf3Files().size() + unreadable));
}

TEST_F(AmfVectors, UnknownExternalizableClassesAndCyclesAreRefusedWithAReason) {
    for (const auto& [name, reason] : {std::pair{"amf3-externalizable", "externalizable class ExternalizableTest"},
                                       std::pair{"amf3-graph-member", "cyclic reference"}}) {
        const QByteArray bytes = file(name);
        Reader reader(bytes);
        EXPECT_EQ(reader.readAmf3(), std::nullopt);
        EXPECT_THAT(reader.error().toStdString(), HasSubstr(reason));
    }
}

TEST_F(AmfVectors, TheWriterProducesTheSameBytes) {
    for (const char* name :
         {"boolean", "null", "undefined", "number", "string", "object", "typed-object", "strict-array", "xml-doc"}) {
        Writer writer;
        writer.writeAmf0(amf0Files().at(name));
        EXPECT_EQ(writer.bytes(), file(QString("amf0-") + name)) << name;
    }
    for (const char* name :
         {"0", "max", "min", "large-max", "large-min", "float", "string-ref", "empty-string-ref", "encoded-string-ref",
          "date", "primitive-array", "hash", "typed-object", "byte-array", "xml"}) {
        Writer writer;
        writer.writeAmf3(amf3Files().at(name));
        EXPECT_EQ(writer.bytes(), file(QString("amf3-") + name)) << name;
    }
}

TEST_F(AmfVectors, WhatAJavaServerSentReadsAsPlainRecordsAndLists) {
    const Value map = Object{{"k", "v"}};
    const std::map<QByteArray, Value> results{
        {"list", List{"a", 1}},
        {"map", map},
        {"intmap", Object{{"0", "x"}, {"5", "y"}}},
        {"emptymap", List()},
        {"date", Date{1000}},
        {"long", List{5, std::ldexp(1.0, 40), 2}},
        {"beans", List(2, Object{{"name", "n"}, {"id", 7}})},
        {"bytes", Value(QByteArray("\1\2"))},
        {"ac", List(1, "a")},
        {"proxy", map},
        {"null", nullptr},
    };
    std::map<QByteArray, List> arguments = serverArguments();
    for (const auto& [label, result] : results)
        EXPECT_EQ(arguments[label], List(1, result)) << label.toStdString();

    const Value same = Object{{"k", "same"}};
    EXPECT_EQ(arguments["callMe"], (List{"same", "same", same, same, nullptr})) << "references cross the switches";
    EXPECT_EQ(arguments["connect-amf3"].at(0)["code"], "NetConnection.Connect.Success");
    EXPECT_EQ(arguments["reject-oe3"].at(0)["application"], "full");
}

} // namespace
} // namespace parlobox::amf
