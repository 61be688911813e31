#include "platform/amf/Amf3Decoder.h"
#include "platform/amf/Codec.h"

namespace parlobox::amf {

namespace {

class Amf0Decoder {
public:
    Amf0Decoder(Input& input, Amf3Decoder& amf3) : m_input(input), m_amf3(amf3), m_objects(input) {}

    Value read();

private:
    /// An array reads as a list where its names allow it.
    Value readObject(bool typed, bool array = false);
    Value readList();
    Date readDate();
    QString readLongString() { return m_input.readText(m_input.read<quint32>()); }

    Input& m_input;
    Amf3Decoder& m_amf3;
    ReferenceTable m_objects;
};

Value Amf0Decoder::read() {
    const auto marker = m_input.read<quint8>();
    switch (Amf0{marker}) {
    case Amf0::Number:
        return m_input.read<double>();
    case Amf0::Boolean:
        return m_input.read<quint8>() != 0;
    case Amf0::String:
        return m_input.readKey();
    case Amf0::LongString:
        return readLongString();
    case Amf0::XmlDocument:
        return Xml{readLongString()};
    case Amf0::Null:
        return nullptr;
    case Amf0::Undefined:
    case Amf0::Unsupported:
        return {};
    case Amf0::Date:
        return readDate();
    case Amf0::Object:
        return readObject(false);
    case Amf0::TypedObject:
        return readObject(true);
    case Amf0::EcmaArray:
        m_input.take(4); // a count that writers often leave at 0
        return readObject(false, true);
    case Amf0::StrictArray:
        return readList();
    case Amf0::Reference:
        return m_objects.resolve(m_input.read<quint16>());
    case Amf0::Switch:
        return m_amf3.read();
    default:
        throw Malformed{QString("unknown AMF0 marker %1").arg(marker)};
    }
}

Value Amf0Decoder::readObject(bool typed, bool array) {
    return m_objects.define([&] {
        Object object;
        if (typed)
            object.setClassName(m_input.readKey());
        for (;;) {
            const QString key = m_input.readKey();
            if (key.isEmpty() && m_input.skip(static_cast<quint8>(Amf0::ObjectEnd)))
                return array ? Input::listIfIndexed(std::move(object)) : Value(std::move(object));
            m_input.addMember(object, key, read());
        }
    });
}

Value Amf0Decoder::readList() {
    return m_objects.define([this] { return m_input.readItems(m_input.read<quint32>(), [this] { return read(); }); });
}

Date Amf0Decoder::readDate() {
    const Date date{m_input.read<double>()};
    m_input.take(2); // the writer's time zone; the time itself is UTC
    return date;
}

} // namespace

struct Reader::State {
    State(QByteArrayView data, Cycles cycles) : input(data, cycles) {}

    Input input;
    Amf3Decoder amf3{input};
    Amf0Decoder amf0{input, amf3};
};

Reader::Reader(QByteArrayView data, Cycles cycles) : m_state(std::make_unique<State>(data, cycles)) {}

Reader::~Reader() = default;

template <typename Read>
auto Reader::attempt(Read read) -> std::optional<decltype(read())> {
    if (!m_error.isEmpty())
        return std::nullopt;
    try {
        m_state->input.charge(sizeof(Value));
        return read();
    } catch (const Malformed& malformed) {
        m_error = malformed.reason + " at byte " + QString::number(position());
        return std::nullopt;
    }
}

std::optional<Value> Reader::readAmf0() {
    return attempt([this] { return m_state->amf0.read(); });
}

std::optional<Value> Reader::readAmf3() {
    return attempt([this] { return m_state->amf3.read(); });
}

std::optional<QString> Reader::readKey() {
    return attempt([this] { return m_state->input.readKey(); });
}

void Reader::continueWith(QByteArrayView data) {
    m_state->input.continueWith(data);
}

bool Reader::atEnd() const {
    return m_state->input.remaining() == 0;
}

qsizetype Reader::position() const {
    return m_state->input.position();
}

} // namespace parlobox::amf
