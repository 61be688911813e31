/*
 * Keeps named tables of slots and passes changes and messages between the clients that use them. A
 * client's request enters at handle, which finds or makes the table and then goes through the
 * events in order: each is obeyed, undone at the writer or skipped. The server's own set and
 * remove go straight to obey, past the permit and the bounds. Clients hear of everything through
 * the told signal of their SharedObjectUser, stamped with the table's current version.
 */
#include "devserver/media/SharedObjects.h"

#include "platform/amf/Codec.h"

#include <algorithm>
#include <utility>

namespace parlobox::devserver {

using rtmp::SharedObjectEvent;
using Type = SharedObjectEvent::Type;

namespace {

bool isFitName(const QString& name) {
    return !name.isEmpty() && name.size() <= SharedObjects::MAX_NAME_LENGTH;
}

// The limit holds for all the values together: two of 10 KiB each fail at the second. Checking
// after each value stops the encoding of a long list early.
bool isFitSize(const List& values) {
    amf::Writer writer;
    for (const Value& value : values) {
        writer.writeAmf0(value);
        if (writer.bytes().size() > SharedObjects::MAX_VALUE_BYTES)
            return false;
    }
    return true;
}

} // namespace

Object SharedObjects::data(const QString& name) const {
    return m_tables.contains(name) ? m_tables.at(name).data : Object();
}

// Makes the object if it is not there yet, as not persistent. Without a writer nobody is left out,
// so every user gets the Change.
void SharedObjects::set(const QString& name, const QString& slot, const Value& value) {
    table(name).obey(nullptr, {Type::RequestChange, slot, {value}});
}

void SharedObjects::remove(const QString& name, const QString& slot) {
    table(name).obey(nullptr, {Type::RequestRemove, slot});
}

void SharedObjects::handle(SharedObjectUser& user, const rtmp::SharedObjectMessage& request, const Permit& permit) {
    const auto permits = [&](const SharedObjectEvent& event) { return !permit || permit(request, event); };
    Table* target = tableFor(request, permits);
    if (!target)
        return;
    // Checked before any event is looked at. An object keeps the persistence it was made with, and
    // a request that made the table just now always agrees with it.
    if (target->persistent != request.persistent)
        return target->tell(user, {{Type::Status, "SharedObject.BadPersistence", {"error"}}});
    for (const SharedObjectEvent& event : request.events) {
        // Release needs no permission. A refused Use is skipped silently, and so is anything from
        // a client that is not a user, which means that a Use has to come before the changes in
        // the same request. What remains is obeyed, or restored if it is refused or too large.
        if (event.type == Type::Release)
            target->users.removeAll(&user);
        else if (event.type == Type::Use && permits(event))
            target->admit(user);
        else if (!target->users.contains(&user) || event.type == Type::Use)
            continue;
        else if (permits(event) && target->fits(event))
            target->obey(&user, event);
        else
            target->restore(user, event);
    }
}

SharedObjects::Table& SharedObjects::table(const QString& name, bool persistent) {
    // An existing table is returned unchanged, whatever the persistence asked for. Entries of a
    // std::map stay in place, so the reference survives the making of other tables.
    return m_tables.try_emplace(name, Table{name, persistent}).first->second;
}

SharedObjects::Table* SharedObjects::tableFor(const rtmp::SharedObjectMessage& request,
                                              const std::function<bool(const SharedObjectEvent&)>& permits) {
    if (const auto found = m_tables.find(request.name); found != m_tables.end())
        return &found->second;
    // Only a permitted Use can make an object, so a stray change or release for an unknown name
    // leaves nothing behind.
    const bool makes = std::ranges::any_of(
        request.events, [&](const SharedObjectEvent& event) { return event.type == Type::Use && permits(event); });
    if (!makes || !isFitName(request.name) || m_tables.size() >= MAX_OBJECTS)
        return nullptr;
    return &table(request.name, request.persistent);
}

void SharedObjects::Table::admit(SharedObjectUser& user) {
    // Removes users that have been destroyed as well as an earlier entry for this one, so that a
    // repeated Use does not deliver everything twice.
    users.removeIf([&](const QPointer<SharedObjectUser>& other) { return !other || other == &user; });
    users.append(&user);
    // Clear comes before the slots, so the client drops what it held and ends up with exactly the
    // kept data.
    Events events{{Type::UseSuccess}, {Type::Clear}};
    for (const auto& [slot, value] : data)
        events.push_back({Type::Change, slot, {value}});
    tell(user, std::move(events));
}

// A full table still accepts new values for slots that it has. Clients can thus fill at most 64
// objects of 64 slots with 16 KiB each, 64 MiB of AMF0 values.
bool SharedObjects::Table::fits(const SharedObjectEvent& request) const {
    if (request.type == Type::RequestChange)
        return isFitName(request.name) && (data.contains(request.name) || data.size() < MAX_SLOTS) &&
               isFitSize(request.values);
    if (request.type == Type::Send)
        return isFitName(request.name) && isFitSize(request.values);
    return true;
}

void SharedObjects::Table::obey(SharedObjectUser* writer, const SharedObjectEvent& request) {
    if (request.type == Type::RequestChange) {
        // Raised before anyone is told, as tell stamps its messages with the current version.
        ++version;
        data.set(request.name, request.values.front());
        tellAll({Type::Change, request.name, request.values}, writer);
        // The writer gets Success in place of the Change that the others receive.
        if (writer)
            tell(*writer, {{Type::Success, request.name}});
    } else if (request.type == Type::RequestRemove && data.contains(request.name)) {
        // The writer is told of a removal like everyone else. Removing a slot that does not exist
        // raises no version and tells nobody.
        ++version;
        data.remove(request.name);
        tellAll({Type::Removed, request.name});
    } else if (request.type == Type::Send) {
        // A message goes back to its sender too, and is not stored.
        tellAll(request);
    }
}

/// The writer has shown his change already; the kept value takes its place again, as it does on a crossing write.
/// A dropped message reaches nobody else and is kept nowhere, so it needs no answer.
void SharedObjects::Table::restore(SharedObjectUser& writer, const SharedObjectEvent& request) const {
    if (request.type != Type::RequestChange && request.type != Type::RequestRemove)
        return;
    if (data.contains(request.name))
        tell(writer, {{Type::Change, request.name, {data[request.name]}}});
    else
        tell(writer, {{Type::Removed, request.name}});
}

void SharedObjects::Table::tell(SharedObjectUser& user, Events events) const {
    emit user.told({name, version, persistent, std::move(events)});
}

void SharedObjects::Table::tellAll(const SharedObjectEvent& event, const SharedObjectUser* except) const {
    for (SharedObjectUser* user : users) {
        // Users destroyed without a Release leave null entries until the next admit sweeps them
        // out.
        if (user && user != except)
            tell(*user, {event});
    }
}

} // namespace parlobox::devserver
