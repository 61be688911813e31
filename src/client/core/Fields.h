#pragma once

#include "platform/amf/Value.h"
#include "platform/system/Observable.h"

#include <QStringList>

#include <memory>
#include <vector>

// A record or message lists its fields once, in `fields(visit)`. Encoding and parsing are derived from that list.
namespace parlobox {

namespace detail {
struct AnyVisitor {
    void operator()(const char*, auto&, auto&&...) const {}
};
} // namespace detail

template <typename T>
concept HasFields = requires(T& record) { record.fields(detail::AnyVisitor{}); };

/// Marks a field that a message's handler cannot do without: `visit("userID", userID, NEEDED)`. The message is
/// handled all the same, as the wire means it; the bus only warns.
inline constexpr struct Needed {
} NEEDED;

/// The fields marked NEEDED that `value` lacks.
template <HasFields T>
QStringList missingFields(const Value& value) {
    QStringList missing;
    T().fields([&](const char* name, const auto&, const auto&... marks) {
        if ((std::same_as<std::decay_t<decltype(marks)>, Needed> || ...) && value[name].isAbsent())
            missing.append(name);
    });
    return missing;
}

template <std::convertible_to<Value> T>
Value toValue(const T& field) {
    Value value = field;
    // Peers expect null for a field that was left unset.
    if (value.isUndefined())
        value = Value(nullptr);
    return value;
}
template <HasFields T>
Value toValue(const T& record);
template <typename T>
Value toValue(const std::shared_ptr<T>& record) {
    return record ? toValue(*record) : Value(nullptr);
}
template <typename T>
Value toValue(const Observable<T>& field) {
    return toValue(field());
}
template <typename T>
    requires(!std::same_as<T, Value>)
Value toValue(const std::vector<T>& items) {
    List list;
    for (const T& item : items)
        list.push_back(toValue(item));
    return list;
}
template <HasFields T>
Value toValue(const T& record) {
    Object object;
    const_cast<T&>(record).fields(
        [&](const char* name, const auto& field, auto&&...) { object.append(name, toValue(field)); });
    return object;
}

inline void assign(Value& field, const Value& value) {
    field = value;
}
inline void assign(Text& field, const Value& value) {
    field = value.toText();
}
inline void assign(QString& field, const Value& value) {
    field = value.toString();
}
inline void assign(double& field, const Value& value) {
    field = value.toNumber();
}
inline void assign(int& field, const Value& value) {
    field = value.toInt();
}
inline void assign(bool& field, const Value& value) {
    field = value.toBool();
}
template <HasFields T>
void assign(T& record, const Value& value);
template <typename T>
void assign(std::shared_ptr<T>& field, const Value& value) {
    field = value.isAbsent() ? nullptr : T::parseObject(value);
}
template <typename T>
void assign(Observable<T>& field, const Value& value) {
    T converted{};
    assign(converted, value);
    field = std::move(converted);
}
template <typename T>
void assign(std::vector<T>& field, const Value& value) {
    field.clear();
    for (const Value& item : value.items())
        if (!item.isAbsent())
            assign(field.emplace_back(), item);
}
/// Every field takes the member of its name, so a missing number becomes NaN. An absent record changes nothing.
template <HasFields T>
void assign(T& record, const Value& value) {
    if (!value.isAbsent())
        record.fields([&](const char* name, auto& field, auto&&...) { assign(field, value[name]); });
}

template <HasFields T>
T parse(const Value& value) {
    T record;
    assign(record, value);
    return record;
}

/// Like `assign`, but a member that is absent leaves its field alone.
void assignPresent(HasFields auto& record, const Value& value) {
    record.fields([&](const char* name, auto& field, auto&&...) {
        if (!value[name].isAbsent())
            assign(field, value[name]);
    });
}

namespace PropertyUtil {

/// Like `assign`, but a member that is absent or "" leaves its field alone.
void copy(HasFields auto& target, const Value& source) {
    target.fields([&](const char* name, auto& field, auto&&...) {
        if (!source[name].toText().isEmpty())
            assign(field, source[name]);
    });
}

} // namespace PropertyUtil

} // namespace parlobox
