#pragma once

#include "platform/rtmp/SharedObjectMessage.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <vector>

namespace parlobox::devserver {

/// Whoever uses shared objects. One that is destroyed has released them all.
class SharedObjectUser : public QObject {
    Q_OBJECT

signals:
    void told(const parlobox::rtmp::SharedObjectMessage& message);
};

/// The shared objects of one room. Each is made on first use and keeps its slots for as long as this set lives.
class SharedObjects {
public:
    Object data(const QString& name) const;
    /// Changes a slot on the server's own account, and tells every client of the object.
    void set(const QString& name, const QString& slot, const Value& value);
    void remove(const QString& name, const QString& slot);

    void handle(SharedObjectUser& user, const rtmp::SharedObjectMessage& request);

private:
    using Events = std::vector<rtmp::SharedObjectEvent>;

    struct Table {
        QString name;
        bool persistent = false;
        quint32 version = 1;
        Object data = {};
        QList<QPointer<SharedObjectUser>> users = {};

        void admit(SharedObjectUser& user);
        void obey(SharedObjectUser* writer, const rtmp::SharedObjectEvent& request);
        void tell(SharedObjectUser& user, Events events) const;
        void tellAll(const rtmp::SharedObjectEvent& event, const SharedObjectUser* except = nullptr) const;
    };

    Table& table(const QString& name, bool persistent = false);

    std::map<QString, Table> m_tables;
};

} // namespace parlobox::devserver
