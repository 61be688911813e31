#include "devserver/media/SharedObjects.h"

#include <utility>

namespace parlobox::devserver {

using rtmp::SharedObjectEvent;
using Type = SharedObjectEvent::Type;

Object SharedObjects::data(const QString& name) const {
    return m_tables.contains(name) ? m_tables.at(name).data : Object();
}

void SharedObjects::set(const QString& name, const QString& slot, const Value& value) {
    table(name).obey(nullptr, {Type::RequestChange, slot, {value}});
}

void SharedObjects::remove(const QString& name, const QString& slot) {
    table(name).obey(nullptr, {Type::RequestRemove, slot});
}

void SharedObjects::handle(SharedObjectUser& user, const rtmp::SharedObjectMessage& request) {
    Table& target = table(request.name, request.persistent);
    if (target.persistent != request.persistent)
        return target.tell(user, {{Type::Status, "SharedObject.BadPersistence", {"error"}}});
    for (const SharedObjectEvent& event : request.events) {
        if (event.type == Type::Use)
            target.admit(user);
        else if (event.type == Type::Release)
            target.users.removeAll(&user);
        else if (target.users.contains(&user))
            target.obey(&user, event);
    }
}

SharedObjects::Table& SharedObjects::table(const QString& name, bool persistent) {
    return m_tables.try_emplace(name, Table{name, persistent}).first->second;
}

void SharedObjects::Table::admit(SharedObjectUser& user) {
    users.removeIf([&](const QPointer<SharedObjectUser>& other) { return !other || other == &user; });
    users.append(&user);
    Events events{{Type::UseSuccess}, {Type::Clear}};
    for (const auto& [slot, value] : data)
        events.push_back({Type::Change, slot, {value}});
    tell(user, std::move(events));
}

void SharedObjects::Table::obey(SharedObjectUser* writer, const SharedObjectEvent& request) {
    if (request.type == Type::RequestChange) {
        ++version;
        data.set(request.name, request.values.front());
        tellAll({Type::Change, request.name, request.values}, writer);
        if (writer)
            tell(*writer, {{Type::Success, request.name}});
    } else if (request.type == Type::RequestRemove && data.contains(request.name)) {
        ++version;
        data.remove(request.name);
        tellAll({Type::Removed, request.name});
    } else if (request.type == Type::Send) {
        tellAll(request);
    }
}

void SharedObjects::Table::tell(SharedObjectUser& user, Events events) const {
    emit user.told({name, version, persistent, std::move(events)});
}

void SharedObjects::Table::tellAll(const SharedObjectEvent& event, const SharedObjectUser* except) const {
    for (SharedObjectUser* user : users) {
        if (user && user != except)
            tell(*user, {event});
    }
}

} // namespace parlobox::devserver
