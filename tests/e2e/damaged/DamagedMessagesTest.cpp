#include "Samples.h"
#include "client/core/CommandTable.h"
#include "client/core/StringUtil.h"
#include "client/session/RoomEvents.h"
#include "tests/support/classroom/Classroom.h"

#include <QCoreApplication>
#include <QElapsedTimer>

using namespace parlobox;

namespace {

using Deliver = std::function<void(const Value&)>;

/// What a member may arrive as in place of what it should be: missing (undefined), null, of another type, or huge.
List replacements(const Value& value) {
    List bad{Value(), nullptr, "12x", -1e308, qQNaN(), List{}, Object{}, QString(100'000, u'9')};
    if (value.isList() && !value.items().empty())
        bad.push_back(List(5'000, value.items().front()));
    if (value.isObject()) {
        Object wide;
        for (int member = 0; member < 5'000; ++member)
            wide.append(QString::number(member), member);
        bad.push_back(wide);
    }
    return bad;
}

/// Gives `deliver` the value with each member, at every depth, replaced in each way in turn.
void damage(const Value& value, const Deliver& deliver) {
    for (const Value& bad : replacements(value))
        deliver(bad);
    if (value.isObject()) {
        const Object& object = value.object();
        for (const auto& [key, member] : object)
            damage(member, [&](const Value& bad) {
                Object copy = object;
                if (bad.isUndefined())
                    copy.remove(key);
                else
                    copy.set(key, bad);
                deliver(copy);
            });
    } else if (value.isList()) {
        // The items of a sample list are alike, so the first stands for all.
        const List& items = value.items();
        if (!items.empty())
            damage(items.front(), [&](const Value& bad) {
                List copy = items;
                if (bad.isUndefined())
                    copy.erase(copy.begin());
                else
                    copy.front() = bad;
                deliver(copy);
            });
    }
}

/// Like damage(), for one member of the message; `whole` also replaces the message itself in each way.
void damageMember(const Object& message, const QString& member, const Deliver& deliver, bool whole) {
    if (whole)
        for (const Value& bad : replacements(message))
            deliver(bad);
    damage(message[member], [&](const Value& bad) {
        Object copy = message;
        if (bad.isUndefined())
            copy.remove(member);
        else
            copy.set(member, bad);
        deliver(copy);
    });
}

/// A type that comes from the room, as the sender names it, and the member of its message to damage: all when empty.
struct Case {
    QString type;
    QString member;
};

/// The snapshot is large, so each of its members is a case of its own; its first case also damages it as a whole.
std::vector<Case> incomingCases() {
    using enum CommandRow::Direction;
    std::vector<Case> cases;
    for (const CommandRow& row : commandTable())
        if (row.direction == In || row.direction == Both)
            for (const char* type : row.types) {
                if (std::ranges::find(cases, QString(type), &Case::type) != cases.end())
                    continue;
                if (type != QString(LOAD_ROOM_DATA_EVENT.name))
                    cases.push_back({type, {}});
                else
                    for (const auto& [member, value] : Samples("11").of(type))
                        cases.push_back({type, member});
            }
    return cases;
}

class DamagedMessages : public ClassroomTest, public testing::WithParamInterface<Case> {
protected:
    Participant& inRoom() {
        if (!m_inRoom || !m_inRoom->model().live.currentRoom()) {
            if (m_inRoom)
                classroom.remove(*m_inRoom);
            m_inRoom = &classroom.join("ann", {.withWindow = true});
            EXPECT_TRUE(m_inRoom->model().live.currentRoom());
        }
        return *m_inRoom;
    }
    Participant& outside() {
        if (!m_outside || m_outside->hasQuit) {
            if (m_outside)
                classroom.remove(*m_outside);
            m_outside = &classroom.launch();
        }
        return *m_outside;
    }

    /// Hands the message to the client as its chat connection would, and lets what it sets off run.
    void deliver(Participant& participant, const QString& red5Type, const Value& fields) {
        Object message = fields.isObject() ? fields.object() : Object{{"payload", fields}};
        message.set("red5Type", red5Type);
        QElapsedTimer timer;
        timer.start();
        participant.core.bus.onRed5EventListener(message);
        QCoreApplication::processEvents();
        slowest = std::max(slowest, timer.elapsed());
        ++delivered;
    }

    Participant* m_inRoom = nullptr;
    Participant* m_outside = nullptr;
    qint64 slowest = 0;
    int delivered = 0;
};

// One type at a time, so that a finding names its type and the sanitizers' slower run fits its time.
TEST_P(DamagedMessages, SurviveMissingNullWrongAndHugeFields) {
    const auto& [type, member] = GetParam();
    Participant& host = classroom.join("host");
    if (inRoom().core.bus.unhandledTypes().contains(replaceFirst(type, "Event", "HandlerEvent")))
        GTEST_SKIP() << "No feature handles it";

    // A message about the own user goes other ways than one about somebody else; "11" is the own id. The snapshot is
    // always the receiver's own.
    const QStringList ids = type == LOAD_ROOM_DATA_EVENT.name ? QStringList{"11"} : QStringList{"11", "1"};
    for (const bool entered : {true, false}) {
        for (const QString& id : entered ? ids : QStringList{"11"}) {
            const Object sample = Samples(id).of(type);
            const auto send = [&](const Value& bad) { deliver(entered ? inRoom() : outside(), type, bad); };
            if (member.isEmpty())
                damage(sample, send);
            else
                damageMember(sample, member, send, member == sample.begin()->first);
        }
    }
    classroom.settle();

    RecordProperty("messages", delivered);
    // Generous, for the sanitizers; a hang takes far longer.
    EXPECT_LT(slowest, 30'000) << "A damaged message hangs the client";
    // The messages went to the attendees alone; the host never left.
    EXPECT_TRUE(host.model().live.currentRoom());
}

INSTANTIATE_TEST_SUITE_P(EveryIncomingType, DamagedMessages, testing::ValuesIn(incomingCases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             const Case& of = info.param;
                             return (of.member.isEmpty() ? of.type : of.type + '_' + of.member).toStdString();
                         });

} // namespace
