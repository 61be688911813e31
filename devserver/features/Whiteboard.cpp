// The whiteboard's tabs and its zoom. Pages and strokes need nothing here: they travel on the room's shared objects.

#include "devserver/core/Service.h"

#include <QStringList>

namespace parlobox::devserver {

namespace {

constexpr int MAX_TABS = 3;

struct Tabs {
    QStringList ids{"0"};
};

QStringList& tabsOf(Room& room) {
    return room.state<Tabs>().ids;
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
    message.room.sharedObjects.remove("soWhiteBoard_" + id, "shareFileData_" + id);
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
                if (message.right() >= Right::Manager || message.sender->user["onMic"] == 2)
                    handler(message);
            });
        };
        forPresenters("addTabEvent", addTab);
        forPresenters("deleteTabEvent", deleteTab);
        forPresenters("selectTabEvent", selectTab);
        forPresenters("scaleEvent", scale);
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
