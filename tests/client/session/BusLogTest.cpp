/*
 * Checks what the message bus writes to its logging category: debug lines for traffic when turned
 * on, silence by default, and warnings for messages it cannot deliver. The fixture installs a Qt
 * message handler that collects the lines of that one category, and the tests read them back by
 * severity. The list outlives a single test, so each test clears it right before the part it
 * measures.
 */
#include "client/streams/PublishEvent.h"
#include "tests/support/classroom/Classroom.h"

#include <QLoggingCategory>
#include <QRegularExpression>

namespace parlobox {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Line {
    QtMsgType type;
    QString text;
};

/// What the bus's category writes, from a handler installed for the test.
class BusLog : public ClassroomTest {
protected:
    // The handler and the filter rules apply to the whole process. The destructor puts both back,
    // or later tests would log into this list.
    BusLog() { m_previous = qInstallMessageHandler(&BusLog::collect); }
    ~BusLog() override {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules({});
    }

    // Static because Qt takes a plain function as handler, which has no fixture object to write
    // to.
    static std::vector<Line>& lines() {
        static std::vector<Line> written;
        return written;
    }
    static QStringList texts(QtMsgType type) {
        QStringList selected;
        for (const Line& line : lines())
            if (line.type == type)
                selected.append(line.text);
        return selected;
    }
    // Debug output of this category only; others keep their settings.
    static void turnOn() { QLoggingCategory::setFilterRules("parlobox.bus.debug=true"); }

private:
    // Lines of other categories are dropped, not passed on to the previous handler.
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (QByteArrayView(context.category) == "parlobox.bus")
            lines().push_back({type, text});
    }

    QtMessageHandler m_previous = nullptr;
};

TEST_F(BusLog, WhenTurnedOnEachMessageInAndOutIsALineWithoutItsSecrets) {
    Participant& ann = classroom.join("ann");
    Participant& bob = classroom.join("bob");
    classroom.settle();
    const QString password = ann.self().password().str();
    // An empty password would be found in every line, and the check below would fail for no
    // reason.
    ASSERT_FALSE(password.isEmpty());
    turnOn();
    // Cleared after both have joined, so the traffic of joining is not counted.
    lines().clear();

    ann.core.bus.dispatch(PublishEvent::PUBLISH_VIDEO_EVENT, PublishEvent{ann.model().live.currentUser()});
    // As a careless service might send them: a password in a record, and the room's new password.
    bob.core.bus.onRed5EventListener(Object{{"red5Type", "synchOperateEvent"},
                                            {"operateUserID", "7"},
                                            {"operateCode", "none"},
                                            {"operateObj", Object{{"password", "s3cret"}}}});
    // Here the secret stands under "editData", so hiding fields called "password" is not enough;
    // the kind of edit decides.
    bob.core.bus.onRed5EventListener(
        Object{{"red5Type", "editRoomEvent"}, {"editType", "roomPassword"}, {"editData", "n3wpass"}});

    const QStringList written = texts(QtDebugMsg);
    // One line for the dispatch and two for the events handed in directly. Nothing is settled in
    // between, so no other traffic is expected.
    ASSERT_EQ(written.size(), 3) << written.join('\n').toStdString();
    EXPECT_TRUE(written[0].startsWith("out \"publishVideoEvent\" from \"" + ann.id() + "\" "))
        << written[0].toStdString();
    // The sender comes from "operateUserID"; the next event has none, so its sender is empty.
    EXPECT_TRUE(written[1].startsWith("in \"synchOperateEvent\" from \"7\" ")) << written[1].toStdString();
    EXPECT_TRUE(written[2].startsWith("in \"editRoomEvent\" from \"\" ")) << written[2].toStdString();
    for (const QString& line : written) {
        // Each line ends with the size and the quoted body, which closes with a brace or with
        // three dots.
        EXPECT_TRUE(line.contains(QRegularExpression(" \\d+ bytes \"\\{.*(\\}|\\.\\.\\.)\"$"))) << line.toStdString();
        for (const QString& secret : {password, QString("s3cret"), QString("n3wpass")})
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
    }
    EXPECT_THAT(texts(QtWarningMsg), IsEmpty());
}

TEST_F(BusLog, IsQuietByDefault) {
    Participant& ann = classroom.join("ann");
    classroom.join("bob");
    lines().clear();

    ann.core.bus.dispatch(PublishEvent::PUBLISH_VIDEO_EVENT, PublishEvent{ann.model().live.currentUser()});
    classroom.settle();

    // Without this check the silence could also mean that nothing was sent.
    EXPECT_EQ(classroom.server.journal().messages("publishVideoEvent").size(), 1u) << "the message went through";
    EXPECT_THAT(texts(QtDebugMsg), IsEmpty());
    EXPECT_THAT(texts(QtWarningMsg), IsEmpty());
}

TEST_F(BusLog, WarnsOfWhatItCannotDeliverAsItShould) {
    Participant& ann = classroom.join("ann");
    // Launched but never joined, so it has no chat connection to send over.
    Participant& outside = classroom.launch();
    // In the first case the type contains a line break. The raw string expects it as a backslash
    // and an n, so the warning stays on one line.
    const struct {
        const char* what;
        std::function<void()> action;
        QString warning;
    } cases[] = {
        {"an unknown type from the room",
         [&] { ann.core.bus.onRed5EventListener(Object{{"red5Type", "noSuchEvent\nforged line"}}); },
         R"(No row for "noSuchEvent\nforged line")"},
        {"an unknown type to the room", [&] { ann.core.bus.dispatch(EventType{"noSuchEvent"}); },
         R"(No row for "noSuchEvent")"},
        {"a send without a chat connection",
         [&] { outside.core.bus.dispatch(PublishEvent::PUBLISH_VIDEO_EVENT, PublishEvent{}); },
         R"(Dropped "publishVideoEvent" without a chat connection)"},
        {"a kick that names nobody",
         [&] { ann.core.bus.onRed5EventListener(Object{{"red5Type", "kickEvent"}, {"operatorType", "isServer"}}); },
         R"("kickEvent" lacks "userID")"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        lines().clear();
        each.action();
        // Exactly one warning for each case, as the list is emptied before each action.
        EXPECT_THAT(texts(QtWarningMsg), ElementsAre(each.warning));
    }
    // The kick without a user has not thrown ann out.
    EXPECT_EQ(ann.state(), STATE_VIEW_ROOM);
}

} // namespace
} // namespace parlobox
