// The whiteboard's tabs and its zoom, and who may write and draw on the boards. Pages and strokes travel on the
// room's shared objects, one for each tab.

#include "devserver/core/Service.h"

#include <QStringList>

namespace parlobox::devserver {

namespace {

using rtmp::SharedObjectEvent;
using Type = SharedObjectEvent::Type;

constexpr int MAX_TABS = 3;

struct Tabs {
    QStringList ids{"0"};
};

QStringList& tabsOf(Room& room) {
    return room.state<Tabs>().ids;
}

QString boardOf(const QString& tab) {
    return "soWhiteBoard_" + tab;
}

QString pageSlotOf(const QString& tab) {
    return "shareFileData_" + tab;
}

void announceTab(RoomMessage& message, const QString& current) {
    message.room.record.set("wbCurrentTab", current.toInt());
    message.body.set("wbCurrentTab", current.toInt());
    message.broadcast();
}

void addTab(RoomMessage& message) {
    QStringList& tabs = tabsOf(message.room);
    if (tabs.size() >= MAX_TABS)
        return;
    int id = 0;
    while (tabs.contains(QString::number(id)))
        ++id;
    tabs.append(QString::number(id));
    message.body.set("wbTotalTab", id);
    announceTab(message, tabs.last());
}

void deleteTab(RoomMessage& message) {
    QStringList& tabs = tabsOf(message.room);
    const QString id = message["wbCurrentTab"].toString();
    if (id == "0" || !tabs.removeOne(id))
        return;
    message.body.set("wbDeleteTab", id.toInt());
    // Clients show the last tab after a deletion, whatever they are told.
    announceTab(message, tabs.last());
    // The id may be given out again, and its board must then start empty.
    message.room.sharedObjects.remove(boardOf(id), pageSlotOf(id));
}

/// Receivers tell the host's strokes from the speaker's, and ignore their own, by the sender that a message names.
bool namesItsSender(const Member& member, const SharedObjectEvent& message) {
    static const QStringList GESTURES{"onDrawDown", "onDrawMove", "onDrawUp", "onDrawKeyUp", "onDrawFoucusKeyUp"};
    const List& args = message.values;
    const auto isSender = [&](std::size_t index) { return args.size() > index && args[index] == member.id(); };
    if (GESTURES.contains(message.name))
        return isSender(1) && args.size() > 2 && args[2] == member.user["userType"];
    if (message.name == "onDrawRollOver" || message.name == "onDrawRollOut")
        return isSender(1);
    return message.name == "onClear" && isSender(0);
}

/// Everyone in the room sees a board. Its page, its strokes and its clearing come from those who present.
bool mayOnBoard(const QString& tab, const Member& member, const SharedObjectEvent& event) {
    switch (event.type) {
    case Type::Use:
        return true;
    case Type::RequestChange:
        return member.presents() && event.name == pageSlotOf(tab) &&
               (event.values.front().isObject() || event.values.front().isAbsent());
    case Type::RequestRemove:
        return member.presents() && event.name == pageSlotOf(tab);
    case Type::Send:
        return member.presents() && namesItsSender(member, event);
    default:
        return false;
    }
}

void selectTab(RoomMessage& message) {
    const QString id = message["wbCurrentTab"].toString();
    if (tabsOf(message.room).contains(id))
        announceTab(message, id);
}

void scale(RoomMessage& message) {
    const double factor = message["scale"].toNumber();
    if (message["scaleType"] == "wbScale" && (factor > 0 || factor < 0))
        message.room.record.set("wbScale", factor);
    message.broadcast();
}

class Whiteboard final : public Feature {
public:
    explicit Whiteboard(Service& service) {
        const auto forPresenters = [&service](const QString& type, void (*handler)(RoomMessage&)) {
            service.chat.on(type, Right::User, [handler](RoomMessage& message) {
                if (!message.sender || message.sender->presents())
                    handler(message);
            });
        };
        forPresenters("addTabEvent", addTab);
        forPresenters("deleteTabEvent", deleteTab);
        forPresenters("selectTabEvent", selectTab);
        forPresenters("scaleEvent", scale);
        // Tab ids are the lowest free numbers, so these are all the boards there can be.
        for (int tab = 0; tab < MAX_TABS; ++tab) {
            const QString id = QString::number(tab);
            service.chat.onSharedObject(boardOf(id), [id](const Member& member, const SharedObjectEvent& event) {
                return mayOnBoard(id, member, event);
            });
        }
    }

    void addToSnapshot(Room& room, const Member&, Object& snapshot) override {
        snapshot.set("roomWbPageList", List(tabsOf(room).cbegin(), tabsOf(room).cend()));
        // A mirrored zoom may have stored anything; a zoom of 0 would hide every board of the next comer.
        const double zoom = room.record["wbScale"].toNumber();
        if (!(zoom > 0 || zoom < 0)) {
            Object record = snapshot["room"].object();
            snapshot.set("room", record.set("wbScale", 1));
        }
    }
};

} // namespace

void addWhiteboard(Service& service) {
    service.chat.addFeature(std::make_unique<Whiteboard>(service));
}

} // namespace parlobox::devserver
