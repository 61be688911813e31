#pragma once

#include "platform/rtmp/SharedObjectMessage.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <vector>

namespace parlobox::devserver {

/// Whoever uses shared objects. One that is destroyed has released them all.
class SharedObjectUser : public QObject {
    Q_OBJECT

signals:
    void told(const parlobox::rtmp::SharedObjectMessage& message);
};

/// The shared objects of one room. Each is made on a client's first use and keeps its slots for as long as this set
/// lives, so what clients may make is bounded: the objects, their slots and the size of what they hold and relay.
class SharedObjects {
public:
    static constexpr std::size_t MAX_OBJECTS = 64;
    static constexpr std::size_t MAX_SLOTS = 64;
    static constexpr qsizetype MAX_NAME_LENGTH = 128;
    /// Of a slot's value, or of a message's arguments, as AMF0.
    static constexpr qsizetype MAX_VALUE_BYTES = 16 * 1024;

    /// Whether a client may do what the event asks on the object that the request names: a use, a change, a removal
    /// or a message.
    using Permit = std::function<bool(const rtmp::SharedObjectMessage& request, const rtmp::SharedObjectEvent& event)>;

    Object data(const QString& name) const;
    /// Changes a slot on the server's own account, and tells every client of the object.
    void set(const QString& name, const QString& slot, const Value& value);
    void remove(const QString& name, const QString& slot);

    /// What `permit` refuses, or what would cross a bound, is dropped. A writer whose change is dropped is sent the
    /// slot as it is kept, since his client has applied the change already.
    void handle(SharedObjectUser& user, const rtmp::SharedObjectMessage& request, const Permit& permit = {});

private:
    using Events = std::vector<rtmp::SharedObjectEvent>;

    struct Table {
        QString name;
        bool persistent = false;
        quint32 version = 1;
        Object data = {};
        QList<QPointer<SharedObjectUser>> users = {};

        void admit(SharedObjectUser& user);
        bool fits(const rtmp::SharedObjectEvent& request) const;
        void obey(SharedObjectUser* writer, const rtmp::SharedObjectEvent& request);
        void restore(SharedObjectUser& writer, const rtmp::SharedObjectEvent& request) const;
        void tell(SharedObjectUser& user, Events events) const;
        void tellAll(const rtmp::SharedObjectEvent& event, const SharedObjectUser* except = nullptr) const;
    };

    Table& table(const QString& name, bool persistent = false);
    /// Null unless the object is there already or the request may make it.
    Table* tableFor(const rtmp::SharedObjectMessage& request,
                    const std::function<bool(const rtmp::SharedObjectEvent&)>& permits);

    std::map<QString, Table> m_tables;
};

} // namespace parlobox::devserver
