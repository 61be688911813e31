#pragma once

#include "client/core/QmliveController.h"

#include <QObject>

namespace parlobox {

class RemoteSharedObjectAMF0;

struct ConnectSharedObjectEvent {
    static constexpr EventType CONNECTION_SHAREOBJECT_EVENT{"connectShareObjectEvent"};

    Text id;     ///< Of the shared object's service.
    Text name;   ///< Of the shared object.
    Text connID; ///< Of the service whose connection carries it.
    bool persistence = false;
    bool secure = false;

    void fields(auto&& visit) {
        visit("id", id);
        visit("name", name);
        visit("connID", connID);
        visit("persistence", persistence);
        visit("secure", secure);
    }
};

/// Tells when an opened shared object has arrived or changed, and gives access to its data.
class ShareObjectListener : public QObject {
    Q_OBJECT

public:
    explicit ShareObjectListener(RemoteSharedObjectAMF0& service);

    /// Tells the others also of a value equal to the old one.
    void setShareObject(const QString& property, const Value& value);
    Value getShareObject(const QString& property) const { return getShareObjectData()[property]; }
    const Object& getShareObjectData() const;
    List getObjectList() const;

signals:
    void complete();
    void change();

private:
    RemoteSharedObjectAMF0& m_service;
};

} // namespace parlobox
