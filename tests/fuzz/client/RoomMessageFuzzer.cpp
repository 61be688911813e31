#include "client/core/CommandTable.h"
#include "platform/amf/Codec.h"
#include "tests/support/classroom/Classroom.h"

#include <QApplication>
#include <QTemporaryDir>

using namespace parlobox;

namespace {

/// A host and an attendee in a room, and a client at the login screen, who live for the whole run; the attendee and
/// the client outside take the messages.
struct Lesson {
    Classroom classroom;
    Participant* host = &classroom.join("host");
    Participant* ann = &classroom.join("ann");
    Participant* outside = &classroom.launch();

    /// A message may end the stay or the program's wish to run; the next one needs a client in the room again.
    Participant& attendee() {
        if (!ann->model().live.currentRoom() || ann->hasQuit) {
            classroom.remove(*ann);
            ann = &classroom.join("ann");
        }
        return *ann;
    }

    Participant& outsider() {
        if (outside->hasQuit) {
            classroom.remove(*outside);
            outside = &classroom.launch();
        }
        return *outside;
    }
};

QStringList incomingTypes() {
    using enum CommandRow::Direction;
    QStringList types;
    for (const CommandRow& row : commandTable())
        if (row.direction == In || row.direction == Both)
            for (const char* type : row.types)
                if (!types.contains(type))
                    types.append(type);
    return types;
}

Lesson* lesson;
QStringList types;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Like the tests: no display, and none of the developer's own files or devices.
    static const QTemporaryDir home;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        qputenv(name, home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    static QApplication* application = new QApplication(*argc, *argv);
    types = incomingTypes();
    lesson = new Lesson;
    // The clients' media threads must stop before the program's statics go.
    std::atexit([] {
        delete lesson;
        delete application;
    });
    return 0;
}

// The first byte chooses the receiver, in the room or out of it, by its top bit, and the message's type by the others,
// so that the rest need not spell it; the rest is one AMF3 value.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    amf::Reader reader(QByteArrayView(data + 1, static_cast<qsizetype>(size - 1)));
    const std::optional<Value> decoded = reader.readAmf3();
    if (!decoded || !decoded->isObject())
        return 0;
    Object message = decoded->object();
    message.set("red5Type", types[(data[0] & 0x7f) % types.size()]);
    Participant& receiver = (data[0] & 0x80) != 0 ? lesson->outsider() : lesson->attendee();
    receiver.core.bus.onRed5EventListener(message);
    QCoreApplication::processEvents();
    static unsigned delivered = 0;
    if (++delivered % 64 == 0)
        lesson->classroom.settle();
    return 0;
}
