/*
 * Boils a service's change lists down to two signals: a list that starts with "clear" means
 * complete, any other non-empty list means change. Reads and writes go straight to the service,
 * which must outlive the listener.
 */
#include "client/remoting/ShareObjectListener.h"

#include "client/remoting/RemoteSharedObjectAMF0.h"

namespace parlobox {

ShareObjectListener::ShareObjectListener(RemoteSharedObjectAMF0& service) : m_service(service) {
    connect(&service, &RemoteSharedObjectAMF0::sync, this, [this](const std::vector<SharedObjectChange>& changeList) {
        if (changeList.empty())
            return;
        if (changeList.front().code == u"clear")
            emit complete();
        else
            emit change();
    });
}

void ShareObjectListener::setShareObject(const QString& property, const Value& value) {
    // setProperty() drops an equal value, so writing 5 over 5 has to take the way through
    // setDirty().
    if (getShareObject(property) == value)
        m_service.setDirty(property);
    else
        m_service.setProperty(property, value);
}

const Object& ShareObjectListener::getShareObjectData() const {
    return m_service.sharedObjectData();
}

List ShareObjectListener::getObjectList() const {
    List values;
    for (const auto& [property, value] : getShareObjectData())
        values.push_back(value);
    return values;
}

} // namespace parlobox
