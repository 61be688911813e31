#pragma once

#include "platform/rtmp/Calls.h"

#include <QHash>
#include <QObject>

#include <optional>
#include <vector>

namespace parlobox {

namespace rtmp {
struct SharedObjectEvent;
struct SharedObjectMessage;
} // namespace rtmp

class NetConnection;
class ServerLink;

/// One entry of a synchronisation.
struct SharedObjectChange {
    /// "clear" (first after connecting), "change", "success" (our own change was accepted) or "delete".
    QString code;
    /// The slot; empty for "clear".
    QString name;

    bool operator==(const SharedObjectChange&) const = default;
};

/// A table of slots that the server keeps in step on all its clients, with broadcast messages. It ends silently with
/// its connection, and may outlive the connection object. Any handler may close or destroy it.
class SharedObject : public QObject {
    Q_OBJECT

public:
    using Method = std::function<void(const List& args)>;

    explicit SharedObject(QString name, bool persistent = false, QObject* parent = nullptr);
    ~SharedObject() override;

    /// The connection must be open or opening.
    void connect(NetConnection& connection);
    void close();

    const Object& data() const { return m_data; }
    /// Changes data() at once and always tells the server, also of a value equal to the old one.
    void set(const QString& slot, const Value& value);
    void remove(const QString& slot);

    /// Has the server run the method `name` on every client of the object, this one included.
    void send(const QString& name, const List& args = {});
    void addMethod(const QString& name, Method method);

signals:
    /// data() already holds the changes.
    void sync(const std::vector<parlobox::SharedObjectChange>& changeList);
    void netStatus(const parlobox::Value& info);
    /// A message named a method that was never added.
    void asyncError(const QString& text);

private:
    void post(const rtmp::SharedObjectEvent& event);
    void receive(const rtmp::SharedObjectMessage& message);
    std::optional<SharedObjectChange> apply(const rtmp::SharedObjectEvent& event);
    void confirm(const QString& slot);
    void deliver(const rtmp::SharedObjectEvent& event);

    QString m_name;
    bool m_persistent;
    quint32 m_version = 0;
    Object m_data;
    /// Our latest write to each slot.
    QHash<QString, Value> m_written;
    QHash<QString, Method> m_methods;
    /// Null while closed.
    ServerLink* m_link = nullptr;
};

} // namespace parlobox
