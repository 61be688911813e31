/*
 * Keeps a local copy of a server's slot table and exchanges changes through the link. Writes
 * change the copy at once and are posted as requests; the server's events come back through
 * receive(). That applies a whole message to the copy first, then emits one `sync`, and only then
 * runs broadcasts and status events. Between connect() and close() the object counts as one user
 * of its name on the link.
 */
#include "platform/net/SharedObject.h"

#include "platform/net/NetConnection.h"
#include "platform/net/ServerLink.h"

#include <QPointer>

#include <utility>

namespace parlobox {

using rtmp::SharedObjectEvent;
using Type = SharedObjectEvent::Type;

namespace {

// Exactly 10,000 slots are accepted; one more fails the link.
constexpr std::size_t MAX_SLOTS = 10'000;

} // namespace

SharedObject::SharedObject(QString name, bool persistent, QObject* parent)
    : QObject(parent), m_name(std::move(name)), m_persistent(persistent) {}

SharedObject::~SharedObject() {
    close();
}

void SharedObject::connect(NetConnection& connection) {
    close();
    m_link = connection.m_link;
    if (!m_link)
        return;
    // Writes made on an earlier link must not be confirmed by this one. The old data stays until
    // the server's first clear.
    m_version = 0;
    m_written.clear();
    QObject::connect(m_link, &ServerLink::sharedObjectReceived, this, &SharedObject::receive);
    // When the link ends, close() can still lower the link's count, but a Release posted then is
    // dropped.
    QObject::connect(m_link, &ServerLink::ended, this, &SharedObject::close);
    ++m_link->sharedObjectUsers(m_name);
    post({Type::Use});
}

void SharedObject::close() {
    if (!m_link)
        return;
    // With two objects of one name the count is 2: the first close leaves 1 and sends nothing, the
    // second reaches 0 and releases the name. The Release must be posted while m_link is still
    // set.
    if (--m_link->sharedObjectUsers(m_name) == 0)
        post({Type::Release});
    std::exchange(m_link, nullptr)->disconnect(this);
}

void SharedObject::set(const QString& slot, const Value& value) {
    m_data.set(slot, value);
    // Lets confirm() restore our value: after we set a slot to 1, another client's crossing change
    // makes it 2, and the Success that follows makes it 1 again.
    m_written.insert(slot, value);
    post({Type::RequestChange, slot, {value}});
}

void SharedObject::remove(const QString& slot) {
    m_data.remove(slot);
    // Without this, a late Success for an earlier write would bring the slot back.
    m_written.remove(slot);
    post({Type::RequestRemove, slot});
}

void SharedObject::send(const QString& name, const List& args) {
    post({Type::Send, name, args});
}

void SharedObject::addMethod(const QString& name, Method method) {
    // A second method with the same name replaces the first.
    m_methods.emplace(name, std::move(method));
}

void SharedObject::post(const SharedObjectEvent& event) {
    // While closed nothing is sent, so set() and remove() change only the local data.
    if (m_link)
        m_link->send(rtmp::SharedObjectMessage{m_name, m_version, m_persistent, {event}});
}

void SharedObject::receive(const rtmp::SharedObjectMessage& message) {
    if (message.name != m_name)
        return;
    m_version = message.version;
    std::vector<SharedObjectChange> changes;
    for (const SharedObjectEvent& event : message.events) {
        auto change = apply(event);
        // A use is answered with its success, a clear, or both; our owner hears of one clear.
        if (change && !(change->code == "clear" && !changes.empty() && changes.back() == *change))
            changes.push_back(std::move(*change));
    }
    // Checked before any signal, so an oversized table is never announced.
    if (m_data.size() > MAX_SLOTS)
        return m_link->fail("a shared object has too many slots");

    // A handler of `sync`, or a method run by deliver(), may close or destroy this object, so both
    // pointers are checked before each event.
    const QPointer self(this);
    if (!changes.empty())
        emit sync(changes);
    for (const SharedObjectEvent& event : message.events) {
        if (!self || !m_link)
            return;
        deliver(event);
    }
}

std::optional<SharedObjectChange> SharedObject::apply(const SharedObjectEvent& event) {
    switch (event.type) {
    case Type::UseSuccess:
    case Type::Clear:
        m_data = {};
        return SharedObjectChange{"clear", {}};
    case Type::Change:
        m_data.set(event.name, event.values.front());
        return SharedObjectChange{"change", event.name};
    case Type::Success:
        confirm(event.name);
        return SharedObjectChange{"success", event.name};
    case Type::Removed:
        m_data.remove(event.name);
        return SharedObjectChange{"delete", event.name};
    // Status and Send change no data and are left to deliver().
    default:
        return std::nullopt;
    }
}

/// A clear or another client's change may have crossed our write, which the server has applied after it.
void SharedObject::confirm(const QString& slot) {
    if (m_written.contains(slot))
        m_data.set(slot, m_written.value(slot));
}

void SharedObject::deliver(const SharedObjectEvent& event) {
    if (event.type == Type::Status) {
        emit netStatus(Object{{"level", event.values.front()}, {"code", event.name}});
    } else if (event.type == Type::Send) {
        // The method is copied out, so it stays valid while it runs even if it destroys this
        // object. An unknown name gives an empty function.
        if (const Method method = m_methods.value(event.name))
            method(event.values);
        else
            emit asyncError("No method named " + event.name);
    }
}

} // namespace parlobox
