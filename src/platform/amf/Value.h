#pragma once

#include "platform/amf/Numbers.h"
#include "platform/amf/Text.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QString>

#include <concepts>
#include <memory>
#include <variant>
#include <vector>

namespace parlobox {

class Object;
class Value;
using List = std::vector<Value>;

struct Date {
    double milliseconds = 0;
    bool operator==(const Date&) const = default;
};

struct Xml {
    QString text;
    bool operator==(const Xml&) const = default;
};

/// Anything that a peer or server can send. Values are immutable and cheap to copy, and reading one never fails:
/// a member that is not there is undefined, and every value converts to a number and a text.
class Value {
public:
    enum class Type { Undefined, Null, Boolean, Number, String, Date, Xml, Bytes, List, Object };

    Value() = default;
    Value(std::nullptr_t) : m_data(nullptr) {}
    Value(std::same_as<bool> auto flag) : m_data(flag) {}
    template <typename T>
        requires std::is_arithmetic_v<T> && (!std::same_as<T, bool>)
    Value(T number) : m_data(static_cast<double>(number)) {}
    Value(QString text) : m_data(std::move(text)) {}
    Value(const char* utf8) : m_data(QString::fromUtf8(utf8)) {}
    Value(const Text& text) : Value(text.isNull() ? Value(nullptr) : Value(text.str())) {}
    Value(Date date) : m_data(date) {}
    Value(Xml xml) : m_data(std::move(xml)) {}
    explicit Value(QByteArray bytes) : m_data(std::move(bytes)) {}
    Value(List items);
    Value(Object object);

    Type type() const { return static_cast<Type>(m_data.index()); }
    bool isUndefined() const { return type() == Type::Undefined; }
    /// Null or undefined.
    bool isAbsent() const { return type() <= Type::Null; }
    bool isNumber() const { return type() == Type::Number; }
    bool isString() const { return type() == Type::String; }
    bool isList() const { return type() == Type::List; }
    bool isObject() const { return type() == Type::Object; }

    /// Undefined is NaN, null is 0.
    double toNumber() const;
    int toInt() const { return parlobox::toInt(toNumber()); }
    /// Null for an absent value.
    Text toText() const;
    /// "" for an absent value.
    QString toString() const { return toText().str(); }
    /// False for an absent value, false, 0, NaN and "".
    bool toBool() const;

    /// Empty unless the value is of that type.
    QByteArray bytes() const;
    const List& items() const;
    const Object& object() const;

    const Value& operator[](QAnyStringView key) const;

    /// Compares by content, strictly: 1 is not "1". The order of members does not matter, and NaN equals NaN.
    bool operator==(const Value& other) const;

private:
    std::variant<std::monostate, std::nullptr_t, bool, double, QString, Date, Xml, QByteArray,
                 std::shared_ptr<const List>, std::shared_ptr<const Object>>
        m_data;
};

/// Named members in wire order.
class Object {
public:
    using Member = std::pair<QString, Value>;

    Object() = default;
    Object(std::initializer_list<Member> members) : m_members(members) {}

    const Value& operator[](QAnyStringView key) const;
    bool contains(QAnyStringView key) const { return find(key) != nullptr; }

    Object& set(const QString& key, Value value);
    /// Adds without searching, for keys known to be new. Of two equal keys the later one is read.
    void append(QString key, Value value) { m_members.emplace_back(std::move(key), std::move(value)); }
    void remove(QAnyStringView key);

    auto begin() const { return m_members.begin(); }
    auto end() const { return m_members.end(); }
    std::size_t size() const { return m_members.size(); }

    /// Empty for an anonymous object.
    const QString& className() const { return m_className; }
    void setClassName(QString name) { m_className = std::move(name); }

    bool operator==(const Object& other) const;

private:
    const Value* find(QAnyStringView key) const;

    std::vector<Member> m_members;
    QString m_className;
};

/// A readable form, for tests and diagnostics.
QString describe(const Value& value);

} // namespace parlobox
