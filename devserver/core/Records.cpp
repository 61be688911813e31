/*
 * Builds user and room records and copies values into them under fixed rules. A default record
 * fixes the fields and the kind of each, text or number, by its first value; adopt() and
 * adoptAll() later convert incoming values to that kind, while merged() takes values as they are.
 * The functions that return a record leave their arguments untouched, and the two adopt functions
 * change the record they are given.
 */
#include "devserver/core/Records.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace parlobox::devserver {

namespace {

// Both arguments are names parted by exactly one space, since split() keeps empty parts and a
// double space would add a field without a name. The initial "" or 0 matters beyond being blank:
// adoptField() reads the field's kind from it.
Object blankRecord(const QString& texts, const QString& numbers) {
    Object record;
    for (const QString& name : texts.split(' '))
        record.append(name, "");
    for (const QString& name : numbers.split(' '))
        record.append(name, 0);
    return record;
}

// The value that the record holds now decides the conversion. An absent value leaves the field
// alone, and so does one that gives NaN for a number field, so the earlier number stays. Text
// fields take whatever toString() gives.
void adoptField(Object& record, const QString& name, const Value& value) {
    if (value.isAbsent())
        return;
    if (!record[name].isNumber())
        record.set(name, value.toString());
    else if (!std::isnan(value.toNumber()))
        record.set(name, value.toNumber());
}

} // namespace

Object defaultUser() {
    // Each literal that is continued on the next line ends in a space; without it, the last name
    // of one line and the first of the next would become a single field.
    const Object blank = blankRecord(
        "id account name password clientID uniqueCode sex headImg signTime pollingTime streamingSrc mmsDirectory "
        "userIP netType ptzFlag os browser peerID version videoID",
        "hasCamera hasMic onMic visitor virtual vip roomAdmin purviewFlag limitManageFlag limitVideoFlag "
        "limitAudioFlag limitMessageFlag publishVideoFlag publishAudioFlag videoFlag videoIndex avHardwareDisable");
    return merged(blank, {{"userType", "isUser"}, {"status", 10}, {"micNO", NOT_QUEUED}, {"platform", "0"}});
}

Object defaultRoom() {
    const Object blank = blankRecord(
        "id name roomName currentNavigator rtmptChat rtmptVideo rtmptRecord httpRecord fileServer fileRootDir "
        "photographURL photographPath note loginImageURL endRoomTime creator zoomUserID rollcallID rollcallName",
        "roomMode autoMic roomMicNO synch bandwidthMode lock sysLock dibbling callFlag forbidPrivateChatFlag showReg "
        "wbCurrentTab limitAllVideoFlag limitAllAudioFlag limitAllMessageFlag showCustomerInRoom bufferTime "
        "switchVideoFlag monitoringFlag pollingFlag listenFlag onlyToAdminChatFlag approvalChatFlag saveChatFlag "
        "allowFreeMicFlag");
    // The quotes are part of the default: "roomLayout" starts as text and so stays text when a
    // seed is adopted, whereas "videosTile" stays a number.
    return merged(blank, {{"roomMaxUsers", 200},
                          {"discussFlag", 1},
                          {"videosFlag", 1},
                          {"roomLayout", "6"},
                          {"videosLayout", "6"},
                          {"videosTile", 1},
                          {"downloadFlag", 1},
                          {"visitor", 1},
                          {"screenWidth", 640},
                          {"screenHeight", 480},
                          {"wbScale", 1},
                          {"ssScale", -1},
                          {"rightWidth", 322},
                          {"defaultRightWidth", 322},
                          {"pollingLength", 60},
                          {"listenTime", 60},
                          {"ssVideoFlag", 1},
                          {"hwVideoFlag", 1}});
}

void adopt(Object& record, const Value& source, FieldNames names) {
    for (const char* name : names)
        adoptField(record, name, source[name]);
}

// Names that the record lacks are skipped, so a source can neither add fields nor change a field's
// kind.
void adoptAll(Object& record, const Value& source) {
    for (const auto& [name, value] : source.object()) {
        if (record.contains(name))
            adoptField(record, name, value);
    }
}

// On a name that both hold, `source` wins and brings its own kind with it. The record is taken by
// value, so the caller's stays as it was.
Object merged(Object record, const Object& source) {
    for (const auto& [name, value] : source)
        record.set(name, value);
    return record;
}

Object pick(const Object& record, FieldNames names) {
    Object picked;
    for (const char* name : names)
        picked.append(name, record[name]);
    return picked;
}

Value withoutPasswords(const Value& value) {
    if (value.isList()) {
        List items = value.items();
        // Works in place on the copied list; the recursion reaches lists within lists and records
        // within them.
        std::ranges::transform(items, items.begin(), withoutPasswords);
        return items;
    }
    if (!value.isObject())
        return value;
    Object object;
    // The member is kept with an empty text, so the record stays complete. Whatever a `password`
    // holds is replaced whole, even a list or an object, without descending into it.
    for (const auto& [name, member] : value.object())
        object.append(name, name == "password" ? Value("") : withoutPasswords(member));
    return object;
}

} // namespace parlobox::devserver
