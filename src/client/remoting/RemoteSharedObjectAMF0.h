#pragma once

#include "platform/net/SharedObject.h"
#include "platform/system/Observable.h"

namespace parlobox {

/// A service around one remote shared object. Until getRemote() it holds no data and sends nothing.
class RemoteSharedObjectAMF0 : public QObject {
    Q_OBJECT

public:
    Observable<Text> name;
    Observable<Text> uri;

    void getRemote(const QString& objectName, const Text& applicationUri = {}, bool persistence = false);
    void connect(NetConnection& connection);
    void close();

    /// Has every client of the object run its method `handler`.
    void send(const QString& handler, const List& args = {});
    /// Lets such messages run `handler`; they can run nothing else.
    void addClientMethod(const QString& handler, const SharedObject::Method& method);

    const Object& sharedObjectData() const;
    /// Tells the others only of a real change; setDirty() tells them in any case.
    void setProperty(const QString& property, const Value& value = nullptr);
    void setDirty(const QString& property);

signals:
    void sync(const std::vector<parlobox::SharedObjectChange>& changeList);
    void asyncError(const QString& text);

private:
    std::unique_ptr<SharedObject> m_object;
    QHash<QString, SharedObject::Method> m_methods;
};

} // namespace parlobox
