#include "platform/amf/Value.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace parlobox {

namespace {

const Value UNDEFINED;

QString join(const auto& items, const char* separator, auto format) {
    QStringList texts;
    for (const auto& item : items)
        texts.append(format(item));
    return texts.join(separator);
}

} // namespace

Value::Value(List items) : m_data(std::make_shared<const List>(std::move(items))) {}

Value::Value(Object object) : m_data(std::make_shared<const Object>(std::move(object))) {}

double Value::toNumber() const {
    switch (type()) {
    case Type::Null:
        return 0;
    case Type::Boolean:
        return std::get<bool>(m_data) ? 1 : 0;
    case Type::Number:
        return std::get<double>(m_data);
    case Type::String:
        return parlobox::toNumber(std::get<QString>(m_data));
    case Type::Date:
        return std::get<Date>(m_data).milliseconds;
    default:
        return NaN;
    }
}

Text Value::toText() const {
    switch (type()) {
    case Type::Undefined:
    case Type::Null:
        return {};
    case Type::Boolean:
        return toBool() ? "true" : "false";
    case Type::Number:
    case Type::Date:
        return numberToText(toNumber());
    case Type::String:
        return std::get<QString>(m_data);
    case Type::Xml:
        return std::get<Xml>(m_data).text;
    case Type::Bytes:
        return QString::fromUtf8(bytes());
    case Type::List:
        return join(items(), ",", [](const Value& item) { return item.toString(); });
    case Type::Object:
        break;
    }
    return "[object Object]";
}

bool Value::toBool() const {
    if (const auto* text = std::get_if<QString>(&m_data))
        return !text->isEmpty();
    if (type() > Type::String)
        return true;
    const double number = toNumber();
    return number != 0 && !std::isnan(number);
}

QByteArray Value::bytes() const {
    const auto* bytes = std::get_if<QByteArray>(&m_data);
    return bytes ? *bytes : QByteArray();
}

const List& Value::items() const {
    static const List none;
    const auto* list = std::get_if<std::shared_ptr<const List>>(&m_data);
    return list && *list ? **list : none;
}

const Object& Value::object() const {
    static const Object none;
    const auto* object = std::get_if<std::shared_ptr<const Object>>(&m_data);
    return object && *object ? **object : none;
}

const Value& Value::operator[](QAnyStringView key) const {
    return object()[key];
}

bool Value::operator==(const Value& other) const {
    if (type() != other.type())
        return false;
    if (isNumber())
        return compareNumbers(toNumber(), other.toNumber()) == 0;
    return m_data == other.m_data || (isList() && items() == other.items()) ||
           (isObject() && object() == other.object());
}

const Value* Object::find(QAnyStringView key) const {
    for (auto member = m_members.rbegin(); member != m_members.rend(); ++member)
        if (QAnyStringView(member->first) == key)
            return &member->second;
    return nullptr;
}

const Value& Object::operator[](QAnyStringView key) const {
    const Value* value = find(key);
    return value ? *value : UNDEFINED;
}

Object& Object::set(const QString& key, Value value) {
    if (const Value* existing = find(key))
        *const_cast<Value*>(existing) = std::move(value);
    else
        append(key, std::move(value));
    return *this;
}

void Object::remove(QAnyStringView key) {
    std::erase_if(m_members, [key](const Member& member) { return QAnyStringView(member.first) == key; });
}

bool Object::operator==(const Object& other) const {
    return size() == other.size() && std::ranges::all_of(m_members, [&](const Member& member) {
               const Value* theirs = other.find(member.first);
               return theirs && *theirs == member.second;
           });
}

QString describe(const Value& value) {
    const auto member = [](const Object::Member& each) { return each.first + ": " + describe(each.second); };
    switch (value.type()) {
    case Value::Type::Undefined:
        return "undefined";
    case Value::Type::Null:
        return "null";
    case Value::Type::String:
        return '"' + value.toString() + '"';
    case Value::Type::Bytes:
        return "bytes(" + value.bytes().toHex() + ')';
    case Value::Type::List:
        return '[' + join(value.items(), ", ", describe) + ']';
    case Value::Type::Object:
        return value.object().className() + '{' + join(value.object(), ", ", member) + '}';
    default:
        return value.toString();
    }
}

} // namespace parlobox
