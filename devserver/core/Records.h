#pragma once

#include "platform/amf/Value.h"

#include <initializer_list>

// The server keeps users and rooms as the records that it sends. They are always complete, because a client reads a
// missing flag as NaN, which is neither on nor off.
namespace parlobox::devserver {

/// The `micNO` of a user who is not queued.
inline constexpr int NOT_QUEUED = 999'999'999;

Object defaultUser();
Object defaultRoom();

/// 1 for a 1, and 0 for anything else.
inline int flag(const Value& value) {
    return value.toNumber() == 1 ? 1 : 0;
}

using FieldNames = std::initializer_list<const char*>;

/// Takes over those of the `names` that `source` holds, each as the kind, number or text, that `record` has for it.
void adopt(Object& record, const Value& source, FieldNames names);
/// The same for every field of `record`.
void adoptAll(Object& record, const Value& source);
/// Sets every member of `source`, known or not.
Object merged(Object record, const Object& source);
Object pick(const Object& record, FieldNames names);

/// The value with every `password` member emptied, at any depth.
Value withoutPasswords(const Value& value);

} // namespace parlobox::devserver
