#include "platform/amf/Json.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace parlobox {

Value fromJson(const QJsonValue& json) {
    switch (json.type()) {
    case QJsonValue::Null:
        return nullptr;
    case QJsonValue::Bool:
        return json.toBool();
    case QJsonValue::Double:
        return json.toDouble();
    case QJsonValue::String:
        return json.toString();
    case QJsonValue::Array: {
        List list;
        for (const auto& item : json.toArray())
            list.push_back(fromJson(item));
        return list;
    }
    case QJsonValue::Object: {
        const QJsonObject members = json.toObject();
        Object object;
        for (auto member = members.begin(); member != members.end(); ++member)
            object.append(member.key(), fromJson(member.value()));
        return object;
    }
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

QJsonValue toJson(const Value& value) {
    switch (value.type()) {
    case Value::Type::Undefined:
    case Value::Type::Null:
        return {};
    case Value::Type::Boolean:
        return value.toBool();
    case Value::Type::Number:
    case Value::Type::Date:
        return std::isfinite(value.toNumber()) ? QJsonValue(value.toNumber()) : QJsonValue();
    case Value::Type::List: {
        QJsonArray array;
        for (const Value& item : value.items())
            array.append(toJson(item));
        return array;
    }
    case Value::Type::Object: {
        QJsonObject members;
        for (const auto& [key, member] : value.object())
            members.insert(key, toJson(member));
        return members;
    }
    default:
        return value.toString();
    }
}

} // namespace parlobox
