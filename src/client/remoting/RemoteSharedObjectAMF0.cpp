/*
 * Wraps a shared object that exists only from getRemote() on, and passes its signals on as its
 * own. Handlers are also kept outside the object, so they can be added before or after getRemote()
 * and are given again to each new object.
 */
#include "client/remoting/RemoteSharedObjectAMF0.h"

namespace parlobox {

void RemoteSharedObjectAMF0::getRemote(const QString& objectName, const Text& applicationUri, bool persistence) {
    name = objectName;
    uri = applicationUri;
    // A second call destroys the earlier object, and its signal connections go with it; the new
    // one still needs connect().
    m_object = std::make_unique<SharedObject>(objectName, persistence);
    QObject::connect(m_object.get(), &SharedObject::sync, this, &RemoteSharedObjectAMF0::sync);
    QObject::connect(m_object.get(), &SharedObject::asyncError, this, &RemoteSharedObjectAMF0::asyncError);
    for (auto method = m_methods.cbegin(); method != m_methods.cend(); ++method)
        m_object->addMethod(method.key(), method.value());
}

void RemoteSharedObjectAMF0::connect(NetConnection& connection) {
    if (m_object)
        m_object->connect(connection);
}

void RemoteSharedObjectAMF0::close() {
    if (m_object)
        m_object->close();
}

void RemoteSharedObjectAMF0::send(const QString& handler, const List& args) {
    if (m_object)
        m_object->send(handler, args);
}

void RemoteSharedObjectAMF0::addClientMethod(const QString& handler, const SharedObject::Method& method) {
    // A handler added twice keeps the later method.
    m_methods.insert(handler, method);
    if (m_object)
        m_object->addMethod(handler, method);
}

const Object& RemoteSharedObjectAMF0::sharedObjectData() const {
    static const Object none;
    return m_object ? m_object->data() : none;
}

void RemoteSharedObjectAMF0::setProperty(const QString& property, const Value& value) {
    if (m_object && m_object->data()[property] != value)
        m_object->set(property, value);
}

void RemoteSharedObjectAMF0::setDirty(const QString& property) {
    // The value is copied first, because it is read from the very data that set() writes to.
    if (m_object)
        m_object->set(property, Value(m_object->data()[property]));
}

} // namespace parlobox
