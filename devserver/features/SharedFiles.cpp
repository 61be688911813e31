// The register of a room's files, the messages that announce its changes, and the file that the player shows.

#include "devserver/features/SharedFiles.h"

#include "devserver/core/Service.h"

#include <algorithm>

namespace parlobox::devserver {

namespace {

// The pointer leads into the register itself, so a change through it is stored at once. It holds
// until that record is erased; adding or erasing others does not disturb it.
Object* recordOf(Room& room, const QString& id) {
    auto& records = room.state<SharedFiles>().records;
    const auto found = records.find(id);
    return found == records.end() ? nullptr : &found->second;
}

Object listUploadFile(const ProxyCall& call) {
    List files;
    for (const auto& [id, record] : call.room->state<SharedFiles>().records)
        files.emplace_back(record);
    return ProxyCall::success({{"uploadFileList", Object{{"uploadFile", files}}}});
}

Object nameRefusal(const ProxyCall& call) {
    return call.refusal("The file needs a name.", "文件名不能为空。");
}

// The user named must be the caller, so a record's userID is its creator's. The later checks for
// changing and announcing a file rest on that.
Object saveUploadFile(const ProxyCall& call, const QString& id) {
    if (call.value("userID") != call.user["id"].toString())
        return call.refusal("You can only add files of your own.", "只能添加自己的文件。");
    if (call.text("fileName").trimmed().isEmpty())
        return nameRefusal(call);
    // The request's values are brought into the form that the rest of the code compares:
    // publicFile becomes the number 1 for "1" and 0 for anything else, and count becomes an
    // integer.
    call.room->state<SharedFiles>().records[id] = {{"id", id},
                                                   {"userID", call.user["id"]},
                                                   {"converType", call.value("converType")},
                                                   {"fileName", call.text("fileName")},
                                                   {"fileType", call.value("fileType")},
                                                   {"url", call.value("url")},
                                                   {"count", toInt(toNumber(call.value("count")))},
                                                   {"publicFile", call.value("publicFile") == "1" ? 1 : 0},
                                                   {"currentCount", 1}};
    return ProxyCall::success({{"id", id}});
}

/// Runs `change` for the file's owner or a room manager.
Proxy::Handler changing(std::function<Object(const ProxyCall&, Object& record)> change) {
    // The look-up and the check of rights run on every call, before `change`, which can therefore
    // take the record as present. It receives a reference into the register and edits it in place.
    return [change = std::move(change)](const ProxyCall& call) {
        Object* record = recordOf(*call.room, call.value("id"));
        if (!record)
            return call.refusal("This file no longer exists.", "该文件已不存在。");
        if ((*record)["userID"] != call.user["id"] && rightOf(call.user) < Right::Manager)
            return call.refusal("Only its owner or a room manager can change this file.",
                                "只有文件所有者或房间管理员可以修改此文件。");
        return change(call, *record);
    };
}

Object makeUploadFile(const ProxyCall& call, Object& record) {
    record.set("publicFile", call.value("publicFile") == "1" ? 1 : 0);
    return ProxyCall::success();
}

// A name of nothing but blanks is refused, yet an accepted one is stored untrimmed.
Object editFileName(const ProxyCall& call, Object& record) {
    if (call.text("fileName").trimmed().isEmpty())
        return nameRefusal(call);
    record.set("fileName", call.text("fileName"));
    return ProxyCall::success();
}

// The files go with the last record that names them, so that what they took is free again. The owner's record is
// the one that counts: another's record of the same address frees nothing.
Object deleteUploadFile(Service& service, const ProxyCall& call, Object& record) {
    // Read first, since the record goes with the erasure.
    const QString url = record["url"].toString();
    // The owner is taken from the record and not from the caller, who may be a manager deleting
    // another user's file.
    const QString owner = record["userID"].toString();
    auto& records = call.room->state<SharedFiles>().records;
    records.erase(call.value("id"));
    // This runs after the erasure, so the deleted record does not count itself. With two records
    // of one address, the first deletion leaves the upload and the second discards it.
    if (std::ranges::none_of(records, [&](const auto& entry) { return entry.second["url"] == url; }))
        service.discardUpload(call.room->id(), owner, url);
    return ProxyCall::success();
}

/// A client's word is not taken for a change: the message goes out with the register's record, if that agrees.
void announceChange(RoomMessage& message) {
    // A message without a sender comes from the service itself and goes out as it is.
    if (!message.sender)
        return message.broadcast();
    const Object* record = recordOf(message.room, message["shareFile"]["id"].toString());
    if (!record || ((*record)["userID"] != message.sender->user["id"] && !message.sender->isManager()))
        return;
    // The proxy call has to come first: once makeUploadFile has set publicFile to 1,
    // "publicShareFileEvent" passes and "privateShareFileEvent" is dropped, and the reverse at 0.
    // The add and edit events pass in either state.
    const bool isPublic = (*record)["publicFile"] == 1;
    if (message.type() == (isPublic ? "privateShareFileEvent" : "publicShareFileEvent"))
        return;
    message.body.set("shareFile", *record);
    message.broadcast();
}

// A client's removal is passed on only when the register no longer holds the id, so
// deleteUploadFile must have run before it. While the record is still there, the message is
// dropped.
void announceRemoval(RoomMessage& message) {
    if (!message.sender || !recordOf(message.room, message["shareFile"]["id"].toString()))
        message.broadcast();
}

bool mayPresent(const RoomMessage& message) {
    return !message.sender || message.sender->presents();
}

// The file is kept as the message carries it, without a look-up in the register; it needs only an
// id.
void addCurrent(RoomMessage& message) {
    const Value file = message["shareFile"];
    if (!mayPresent(message) || file["id"].toString().isEmpty())
        return;
    message.room.state<SharedFiles>().current = file;
    // A "pdf" switches the room to the player, while these four types leave currentNavigator as it
    // was.
    if (!QStringList{"swf", "htm", "html", "shtml"}.contains(file["fileType"].toString()))
        message.room.record.set("currentNavigator", "selectPlayer");
    message.broadcast();
}

void removeCurrent(RoomMessage& message) {
    if (!mayPresent(message))
        return;
    // Clients send this without a file, yet ignore it when it arrives without one.
    const Value file = std::exchange(message.room.state<SharedFiles>().current, nullptr);
    // With nothing shown, the message still goes out, but without a file added, and
    // currentNavigator stays as it is.
    if (!file.isAbsent()) {
        message.body.set("shareFile", file);
        message.room.record.set("currentNavigator", "selectWhiteBoard");
    }
    message.broadcast();
}

// Connects the register to the proxy calls and the room's life: clients change records through the
// handlers set up here, and the two overrides hand the shown file to snapshots and clear it on a
// mode change.
class Register final : public Feature {
public:
    explicit Register(Service& service) {
        Proxy& proxy = service.proxy;
        proxy.onRoom("listUploadFile", Right::Anyone, listUploadFile);
        // The counter is raised before use, so the first file gets "1". All rooms share it, so an
        // id is not given out again after a deletion or in another room. The handler holds `this`,
        // so the object must outlive its use by the proxy.
        proxy.onRoom("saveUploadFile", Right::User,
                     [this](const ProxyCall& call) { return saveUploadFile(call, QString::number(++m_lastID)); });
        proxy.onRoom("makeUploadFile", Right::User, changing(makeUploadFile));
        proxy.onRoom("editFileName", Right::User, changing(editFileName));
        // deleteUploadFile also needs the service, to discard the upload, so it is bound here to
        // fit the signature that changing expects.
        proxy.onRoom("deleteUploadFile", Right::User, changing([&service](const ProxyCall& call, Object& record) {
                         return deleteUploadFile(service, call, record);
                     }));
    }

    void addToSnapshot(Room& room, const Member&, Object& snapshot) override {
        snapshot.set("currentShareFile", room.state<SharedFiles>().current);
    }

    // Only a change to mode 2 clears the file; in the other modes it stays for later snapshots.
    void onModeChange(Room& room) override {
        if (room.record["roomMode"] == 2)
            room.state<SharedFiles>().current = nullptr;
    }

private:
    int m_lastID = 0;
};

} // namespace

void addSharedFiles(Service& service) {
    ChatApplication& chat = service.chat;
    // One handler serves all four, since announceChange tells them apart by the message's type
    // where that matters.
    for (const char* type :
         {"addShareFileEvent", "privateShareFileEvent", "publicShareFileEvent", "editShareFileEvent"})
        chat.on(type, Right::User, announceChange);
    chat.on("removeShareFileEvent", Right::User, announceRemoval);
    chat.on("addCurrentShareFileEvent", Right::User, addCurrent);
    chat.on("removeCurrentShareFileEvent", Right::User, removeCurrent);
    chat.addFeature(std::make_unique<Register>(service));
}

} // namespace parlobox::devserver
