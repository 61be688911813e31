#pragma once

#include "platform/amf/Value.h"

#include <QJsonValue>

namespace parlobox {

Value fromJson(const QJsonValue& json);

/// What JSON cannot hold is approximated: NaN and undefined become null, dates numbers, XML and bytes text.
QJsonValue toJson(const Value& value);

} // namespace parlobox
