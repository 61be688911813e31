#include "client/core/Room.h"
#include "client/core/ShareFile.h"
#include "client/core/User.h"
#include "client/core/XmlElement.h"

namespace parlobox {

template Value toValue(const User&);
template Value toValue(const Room&);

namespace {

template <HasFields T>
std::shared_ptr<T> parseShared(const Value& record) {
    auto result = std::make_shared<T>();
    assign(*result, record);
    return result;
}

/// An element as a message record. What XML lacks reads as "", where a message would give null or NaN.
template <HasFields T>
Object asRecord(const XmlElement& element) {
    Object record;
    T().fields([&](const char* name, auto&) { record.append(name, element.text(name)); });
    return record;
}

/// Older services do not know these two flags, and allow what they stand for.
constexpr const char* ROOM_FLAGS_ON_BY_DEFAULT[] = {"showReg", "downloadFlag"};

} // namespace

UserPtr User::parseObject(const Value& record) {
    auto user = parseShared<User>(record);
    user->validateKey = Text();
    return user;
}

UserPtr User::parseObject(const XmlElement& element) {
    return parseObject(asRecord<User>(element));
}

UserPtr User::parsePresent(const Value& record) {
    return record.isAbsent() || record["id"].toText() == "" ? nullptr : parseObject(record);
}

UserPtr User::copy() const {
    return std::make_shared<User>(*this);
}

RoomPtr Room::parseObject(const Value& record) {
    if (record.isAbsent())
        return std::make_shared<Room>();
    Object completed = record.object();
    for (const char* flag : ROOM_FLAGS_ON_BY_DEFAULT)
        if (completed[flag].isAbsent())
            completed.set(flag, 1);
    return parseShared<Room>(completed);
}

RoomPtr Room::parseObject(const XmlElement& element) {
    Object record = asRecord<Room>(element);
    for (const char* flag : ROOM_FLAGS_ON_BY_DEFAULT)
        if (!element.has(flag))
            record.remove(flag);
    return parseObject(record);
}

ShareFilePtr ShareFile::parseObject(const Value& record) {
    return parseShared<ShareFile>(record);
}

ShareFilePtr ShareFile::parseObject(const XmlElement& element) {
    return parseObject(asRecord<ShareFile>(element));
}

} // namespace parlobox
