#pragma once

#include "platform/amf/Input.h"
#include "platform/amf/Markers.h"

#include <QStringList>

namespace parlobox::amf {

class Amf3Decoder {
public:
    explicit Amf3Decoder(Input& input) : m_input(input), m_objects(input) {}

    Value read();

private:
    struct Traits {
        QString className;
        QStringList sealedNames;
        bool dynamic = false;
        bool externalizable = false;
    };

    quint32 readU29();
    QString readString();
    Value readReferable(Amf3 marker);
    Value readContent(Amf3 marker, quint32 header);
    Value readArray(quint32 count);
    Value readObject(quint32 header);
    Traits readTraits(quint32 header);
    Value readExternalizable(const QString& className);
    void readNamedMembers(Object& object);
    template <typename Number>
    List readNumberVector(quint32 count);
    List readObjectVector(quint32 count);
    List readDictionary(quint32 count);
    List readValues(quint32 count);

    Input& m_input;
    ReferenceTable m_objects;
    QStringList m_strings;
    std::vector<Traits> m_traits;
};

} // namespace parlobox::amf
