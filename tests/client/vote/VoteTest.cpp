/*
 * Plays whole votes between several participants on one server, from the creation window over the
 * ballots to the results and the saved picture. A manager's window sends the vote, the server
 * passes it on, and each participant's own voting state opens ballots and follows the tallies.
 * Since all of this travels as messages, a test settles the classroom between an action and the
 * check of what others see. Some tests drive the window objects directly, others click and type in
 * the real widgets, where focus and layout count. The server's journal shows what was really sent.
 */
#include "client/library/Library.h"
#include "client/session/Session.h"
#include "client/vote/Voting.h"
#include "tests/support/classroom/Classroom.h"
#include "ui/room/UITop.h"
#include "ui/session/UIMain.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QTest>

namespace parlobox {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Writes each option as number, text and count, so "2:Noodles:1" is the second option with one
// vote. A whole tally can then be compared in one line.
QStringList texts(const VoteOptions& options) {
    QStringList shown;
    for (const VoteOption& option : options)
        shown << option.NO.str() + ':' + option.option.str() + ':' + QString::number(option.count);
    return shown;
}

// The members join in the order of their declaration, the host first, and all three are in the
// room before a test body begins.
class Votes : public ClassroomTest {
protected:
    Participant& host = classroom.join("host");
    Participant& ann = classroom.join("ann");
    Participant& bob = classroom.join("bob");

    /// The host writes a vote of one choice with these options, leaving "" untouched, and starts it.
    void startVote(const QString& title, const QStringList& options, const QString& mode = Vote::ONE_CHOICE) {
        host.session.appMenu.showVote();
        VoteInfo& info = host.voting.uiVoteInfoWin;
        // A failed ASSERT leaves this helper but not the test that called it, so later failures in
        // that test may only be the result of this one.
        ASSERT_TRUE(info.open());
        typeInto(info.title, title);
        info.voteMode = mode;
        for (const QString& text : options) {
            info.addOption();
            // An untouched row keeps its prompt, and the prompt is then sent as the option's text,
            // such as "Option 2".
            if (!text.isEmpty())
                typeInto(info.rows().back()->field, text);
        }
        // The same control ends a vote that is already running, so this helper may be called only
        // while there is none.
        info.mainAction();
        classroom.settle();
    }

    // Takes the field through focus and back as a user would, because it holds a prompt that gives
    // way to typed text. Tests that need the field to keep the focus do these steps by hand.
    static void typeInto(PromptedField& field, const QString& text) {
        field.focusIn();
        field.text = text;
        field.focusOut();
    }

    // Rows count from 0 here, whereas the numbers shown to the voter and the names of the ballot's
    // widgets count from 1.
    static void choose(Participant& voter, std::initializer_list<int> rows) {
        Ballot& ballot = voter.voting.uiVoteWin;
        for (const int row : rows)
            ballot.voteMode() == Vote::ONE_CHOICE ? ballot.choose(row) : ballot.setChosen(row, true);
        ballot.vote();
    }

    // Turns the file's public address into its path below the server's data folder and reads the
    // bytes there, past the HTTP server. An address with another prefix fails the EXPECT, and the
    // path cut from it is then meaningless.
    QByteArray storedPhoto(const ShareFile& file) {
        const QString prefix = classroom.server.httpUrl("/photo/files/");
        EXPECT_TRUE(file.url().str().startsWith(prefix)) << file.url().str().toStdString();
        return readFile(classroom.server.service().dataDir + "/photos/" + file.url().str().mid(prefix.size()));
    }
};

/// Types into a field as Participant::type does, for fields that share a name.
void typeIntoField(QLineEdit* field, const QString& text) {
    field->setFocus();
    // The old text is selected and deleted first; the new text then comes as one input method
    // commit and not key by key.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QCoreApplication::sendEvent(field, &typed);
}

TEST_F(Votes, FromTheQuestionToTheSavedPicture) {
    classroom.advance(5s);
    host.session.appMenu.showVote();
    host.type("tiVoteTitle", "Where shall we eat?");
    for (int row = 0; row < 3; ++row)
        host.click("addOption");
    // Delivers what the three clicks have posted, so that the new rows are there and visible
    // before they are searched for.
    QCoreApplication::sendPostedEvents();
    auto fields = host.window().findChildren<QLineEdit*>("tiVoteOption");
    // The fields of all rows share one name, so the search returns every match and the hidden ones
    // have to be taken out before counting.
    fields.removeIf([](const QLineEdit* field) { return !field->isVisible(); });
    ASSERT_EQ(fields.size(), 3);
    typeIntoField(fields[0], "Pizza");
    typeIntoField(fields[1], "Noodles");
    host.click("voteMain");
    classroom.settle();

    for (Participant* each : {&host, &ann, &bob}) {
        EXPECT_TRUE(each->voting.uiVoteWin.open());
        EXPECT_EQ(each->voting.uiVoteWin.voteTitle(), "Where shall we eat?");
    }
    // The third row was never typed into, and its prompt has become the option's text.
    EXPECT_THAT(texts(ann.voting.voteOptionList()), ElementsAre("1:Pizza:0", "2:Noodles:0", "3:Option 3:0"));
    EXPECT_FALSE(host.voting.uiVoteInfoWin.open());

    ann.click("voteItem2");
    // In a vote of one choice the later click replaces the earlier, so ann's ballot goes to Pizza
    // alone.
    ann.click("voteItem1");
    ann.click("vote");
    choose(bob, {1});
    classroom.settle();
    // A second ballot of the same user is not counted.
    ann.voting.uiVoteWin.show();
    // Were this ballot counted, Option 3 would stand at 1 and voteCount at 3.
    choose(ann, {2});
    classroom.settle();

    EXPECT_THAT(texts(host.voting.voteOptionList()), ElementsAre("1:Pizza:1", "2:Noodles:1", "3:Option 3:0"));
    EXPECT_EQ(host.voting.currentVote()->voteCount, 2);
    EXPECT_TRUE(ann.voting.uiVoteResultWin.open());
    // Ann's results opened because she has voted. The host has not, so his ballot is still open
    // until he publishes.
    EXPECT_FALSE(host.voting.uiVoteResultWin.open());
    EXPECT_FALSE(ann.voting.uiVoteResultWin.mayManage());
    // Attendees may save the result, but only managers publish and end it.
    EXPECT_NE(ann.find<QWidget>("btnSaveResult"), nullptr);
    EXPECT_EQ(ann.find<QWidget>("publishVote"), nullptr);
    EXPECT_EQ(ann.find<QWidget>("endVote"), nullptr);
    // Pizza holds 1 of the 2 votes, hence one half.
    EXPECT_DOUBLE_EQ(ann.voting.uiVoteResultWin.shareOf(ann.voting.uiVoteResultWin.rows()[0]), 0.5);

    host.voting.uiVoteResultWin.publish();
    classroom.settle();
    EXPECT_FALSE(host.voting.uiVoteWin.open());
    EXPECT_FALSE(host.voting.uiVoteResultWin.open());
    EXPECT_TRUE(bob.voting.uiVoteResultWin.open());

    classroom.advance(5s);
    host.session.appMenu.showVote();
    ASSERT_TRUE(host.voting.uiVoteResultWin.open());
    EXPECT_NE(host.find<QWidget>("publishVote"), nullptr);
    EXPECT_NE(host.find<QWidget>("endVote"), nullptr);
    host.screenshot("vote-results-en");
    host.click("btnSaveResult");
    classroom.settle();

    EXPECT_THAT(host.toasts, ElementsAre(host.text("UIVoteResultWin_SaveVoteSuccess")));
    EXPECT_FALSE(host.voting.uiVoteResultWin.open());
    // A successful save leaves a record in the host's own list and closes the result window.
    ASSERT_EQ(host.library.myShareFileList.rows().size(), 1u);
    const ShareFile& saved = *host.library.myShareFileList.rows().front();
    EXPECT_EQ(saved.fileName(), "Where shall we eat?");
    EXPECT_EQ(saved.fileType(), "jpg");
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.publicFile(), 1);
    EXPECT_FALSE(saved.id().isEmpty());
    // Reads the stored bytes back and decodes them, which proves that a whole JPEG reached the
    // server and not just a record of one.
    const QImage picture = QImage::fromData(storedPhoto(saved), "JPEG");
    EXPECT_GT(picture.width(), 200);
    EXPECT_GT(picture.height(), 100);
    // With the variable set, the picture is also kept in that folder for a look by eye; without it
    // nothing is written.
    if (const QString folder = qEnvironmentVariable("PARLOBOX_SCREENSHOTS"); !folder.isEmpty())
        picture.save(folder + "/vote-picture.png");
    EXPECT_TRUE(classroom.server.journal().actions("saveUploadFile").at(0).value("converType").isEmpty());

    // The others find it among the room's public files.
    ann.library.listUploadFile();
    classroom.settle();
    ASSERT_EQ(ann.library.publicShareFileList.rows().size(), 1u);
    EXPECT_EQ(ann.library.publicShareFileList.rows().front()->fileName(), "Where shall we eat?");

    host.voting.uiVoteResultWin.end();
    classroom.settle();
    for (Participant* each : {&host, &ann, &bob}) {
        EXPECT_EQ(each->voting.currentVote(), nullptr);
        EXPECT_THAT(each->voting.voteOptionList(), IsEmpty());
        EXPECT_FALSE(each->voting.uiVoteResultWin.open());
    }

    // The creation window's results control still shows the last tallies, but nothing more can be done to them.
    host.session.appMenu.showVote();
    host.voting.uiVoteInfoWin.showResults();
    ASSERT_TRUE(host.voting.uiVoteResultWin.open());
    // The participants' option lists were found empty above, so these rows must be what the result
    // window itself has kept.
    EXPECT_THAT(texts(host.voting.uiVoteResultWin.rows()), ElementsAre("1:Pizza:1", "2:Noodles:1", "3:Option 3:0"));
    ASSERT_NE(host.find<QWidget>("publishVote"), nullptr);
    EXPECT_FALSE(host.find<QWidget>("publishVote")->isEnabled());
    EXPECT_FALSE(host.find<QWidget>("endVote")->isEnabled());
}

TEST_F(Votes, SeveralChoicesAndALateJoinerWithoutABallot) {
    startVote("Which days?", {"Mon", "Tue", "Wed"}, Vote::SEVERAL_CHOICES);
    ann.screenshot("vote-ballot-en");
    choose(ann, {0, 2});
    classroom.settle();

    const List ballots = classroom.server.journal().messages("voteEvent");
    // Two marks travel in one message, their ids joined by a comma in the order of the rows.
    ASSERT_EQ(ballots.size(), 1u);
    const QString first = ann.voting.voteOptionList()[0].id;
    const QString third = ann.voting.voteOptionList()[2].id;
    EXPECT_EQ(ballots[0]["ids"].toString(), first + ',' + third);
    // The message carries the voter's user record, in which the password has to be blank.
    EXPECT_EQ(ballots[0]["user"]["password"], "");
    EXPECT_THAT(texts(host.voting.voteOptionList()), ElementsAre("1:Mon:1", "2:Tue:0", "3:Wed:1"));
    // One ballot with two marks gives 2, so this figure does not count ballots.
    EXPECT_EQ(host.voting.currentVote()->count, 2);

    // A hidden result window follows the ballots, and shows them when it opens again.
    ann.voting.uiVoteResultWin.close();
    choose(bob, {1});
    classroom.settle();
    EXPECT_THAT(texts(ann.voting.uiVoteResultWin.rows()), ElementsAre("1:Mon:1", "2:Tue:1", "3:Wed:1"));
    EXPECT_FALSE(ann.voting.uiVoteResultWin.open());
    EXPECT_FALSE(bob.voting.uiVoteWin.open());

    // Someone who joins during the vote is given the question and the tallies so far, but no
    // ballot opens.
    Participant& carol = classroom.join("carol");
    ASSERT_NE(carol.voting.currentVote(), nullptr);
    EXPECT_EQ(carol.voting.currentVote()->voteTitle, "Which days?");
    EXPECT_THAT(texts(carol.voting.voteOptionList()), ElementsAre("1:Mon:1", "2:Tue:1", "3:Wed:1"));
    EXPECT_FALSE(carol.voting.uiVoteWin.open());

    // The manager's menu reaches the running vote's results.
    host.session.appMenu.showVote();
    EXPECT_TRUE(host.voting.uiVoteResultWin.open());
    EXPECT_FALSE(host.voting.uiVoteInfoWin.open());
    ann.session.appMenu.showVote();
    // Ann is no manager; all that is asked here is that the menu does not leave both windows open
    // together.
    EXPECT_FALSE(ann.voting.uiVoteResultWin.open() && ann.voting.uiVoteInfoWin.open());

    Participant& marcus = classroom.join("manager", {.launch = "lang=zh_CN"});
    classroom.advance(5s);
    marcus.session.appMenu.showVote();
    EXPECT_TRUE(marcus.voting.uiVoteResultWin.open());
    marcus.screenshot("vote-results-zh");
    marcus.voting.uiVoteResultWin.close();
    // Opened directly, because the menu leads to the results as long as a vote runs.
    marcus.voting.uiVoteInfoWin.show();
    marcus.voting.uiVoteInfoWin.addOption();
    marcus.screenshot("vote-creation-zh");
    marcus.voting.uiVoteInfoWin.close();

    // An attendee cannot end it; the server drops the message.
    ann.voting.uiVoteResultWin.end();
    classroom.settle();
    EXPECT_NE(host.voting.currentVote(), nullptr);
}

TEST_F(Votes, TheCreationWindowRefusesAndRenumbers) {
    host.session.appMenu.showVote();
    VoteInfo& info = host.voting.uiVoteInfoWin;
    EXPECT_EQ(info.title.text(), host.text("UIVoteInfoWin_VoteTitle"));
    EXPECT_EQ(info.voteMode(), "1");
    // The title is checked before the options: first the untouched title is refused, then, with a
    // title typed, the lack of any option. The toasts come in that order.
    EXPECT_FALSE(info.sendVote());
    typeInto(info.title, "  Tea?  ");
    EXPECT_FALSE(info.sendVote());
    EXPECT_THAT(host.toasts,
                ElementsAre(host.text("UIVoteInfoWin_NotVoteTitle"), host.text("UIVoteInfoWin_NotOptions")));

    for (int row = 0; row < 4; ++row)
        info.addOption();
    const QString label = host.text("UIVoteInfoWin_Options");
    typeInto(info.rows()[2]->field, label + "3 with milk");
    typeInto(info.rows()[3]->field, "Green");
    // Rows are removed by their rand, not by their place, as the numbers move up afterwards. Rows
    // 2, 3 and 4 become 1, 2 and 3.
    info.removeOption(info.rows()[0]->item.rand);

    host.screenshot("vote-creation-en");
    info.showResults();
    host.screenshot("vote-results-empty-en");
    host.voting.uiVoteResultWin.close();
    // Typed text that begins like the prompt is kept; a shown prompt follows its number.
    QStringList shown;
    for (const auto& row : info.rows())
        shown << row->item.NO.str() + '=' + row->field.text();
    // The untouched row was prompted as number 2 and now reads as number 1. The typed "3 with
    // milk" keeps its 3 although its row is now number 2, so the field must know a prompt from
    // typed text by more than how it begins.
    EXPECT_THAT(shown, ElementsAre("1=" + label + "1", "2=" + label + "3 with milk", "3=Green"));
    EXPECT_TRUE(info.rows()[0]->field.prompting());

    // An option emptied while its field keeps the focus stops the start.
    info.rows()[2]->field.focusIn();
    info.rows()[2]->field.text = "";
    EXPECT_FALSE(info.sendVote());
    EXPECT_EQ(host.toasts.back(), host.text("UIVoteInfoWin_NotOneOptions"));
    typeInto(info.rows()[2]->field, "Green");

    EXPECT_TRUE(info.sendVote());
    classroom.settle();
    const List starts = classroom.server.journal().messages("sendVoteEvent");
    ASSERT_EQ(starts.size(), 1u);
    const Value& sent = starts[0];
    // The blanks around the title are sent as typed; nothing trims them on the way.
    EXPECT_EQ(sent["vote"]["voteTitle"], "  Tea?  ");
    EXPECT_EQ(sent["vote"]["voteCount"], 0);
    ASSERT_EQ(sent["voteOptions"].items().size(), 3u);
    QSet<QString> ids;
    for (const Value& option : sent["voteOptions"].items()) {
        EXPECT_EQ(option["id"], option["rand"]);
        EXPECT_EQ(option["count"], 0);
        // 16777215 is 0xFFFFFF, so a colour may take any value below that one but not the value
        // itself.
        EXPECT_LT(option["optionColor"].toNumber(), 16777215);
        ids.insert(option["id"].toString());
    }
    // A set drops duplicates, so a size of 3 means that the three ids differ.
    EXPECT_EQ(ids.size(), 3);
    EXPECT_EQ(sent["voteOptions"].items()[0]["option"], label + "1");

    // Left open while a vote runs, its main control ends that vote.
    host.voting.uiVoteInfoWin.show();
    EXPECT_THAT(info.rows(), IsEmpty());
    // On this opening the title is empty, unlike the first one, which showed its prompt.
    EXPECT_EQ(info.title.text(), "");
    info.mainAction();
    classroom.settle();
    EXPECT_EQ(ann.voting.currentVote(), nullptr);
}

TEST_F(Votes, AnOptionEmptiedInItsWindowStopsTheStartAtTheClick) {
    host.window();
    classroom.advance(3s);
    host.session.appMenu.showVote();
    auto* editor = host.find<QWidget>("UIVoteInfoWin");
    ASSERT_NE(editor, nullptr);
    // It opens right below the top bar: at 1280 by 768 the top height is the whole part of 150 times 0.711.
    EXPECT_EQ(host.model().metrics.topHeight(), 106);
    EXPECT_EQ(editor->y(), 106);
    ASSERT_NE(host.find<UITop>(), nullptr);
    EXPECT_EQ(host.find<UITop>()->height(), 106);

    // Qt gives a widget the keyboard focus only inside the active window. Without this the focus
    // checks below could not hold.
    QApplication::setActiveWindow(&host.window());
    host.type("tiVoteTitle", "Tea?");
    host.click("addOption");
    host.click("addOption");
    QCoreApplication::sendPostedEvents();
    auto* option = host.find<QLineEdit>("tiVoteOption");
    ASSERT_NE(option, nullptr);
    option->setFocus();
    // The focus alone has cleared the prompt, before any key was pressed.
    EXPECT_EQ(option->text(), "");
    QTest::keyClicks(option, "Milk");
    QTest::keyClick(option, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(option, Qt::Key_Backspace);

    host.click("voteMain");
    classroom.settle();

    // The click on the button has left the focus in the field. The field therefore still counts as
    // emptied by the user, which refuses the start, and not as an untouched row whose prompt would
    // be sent.
    EXPECT_TRUE(option->hasFocus());
    EXPECT_EQ(option->text(), "");
    ASSERT_FALSE(host.toasts.empty());
    EXPECT_EQ(host.toasts.back(), host.text("UIVoteInfoWin_NotOneOptions"));
    EXPECT_THAT(classroom.server.journal().messages("sendVoteEvent"), IsEmpty());

    // Typed again, the same click starts it; the untouched row goes with its prompt.
    QTest::keyClicks(option, "Milk");
    host.click("voteMain");
    classroom.settle();
    const List starts = classroom.server.journal().messages("sendVoteEvent");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["voteOptions"].items()[0]["option"], "Milk");
    EXPECT_EQ(starts[0]["voteOptions"].items()[1]["option"], host.text("UIVoteInfoWin_Options") + "2");
}

TEST_F(Votes, ManyOptionsScrollInAnEditorThatStaysBelowTheTopBarOfASmallScreen) {
    Participant& manager = classroom.join("manager", {.device = {.available = {0, 0, 1024, 640}}, .withWindow = true});
    classroom.advance(3s);
    manager.session.appMenu.showVote();
    auto* editor = manager.find<QWidget>("UIVoteInfoWin");
    ASSERT_NE(editor, nullptr);
    const int topHeight = toInt(manager.model().metrics.topHeight());
    const QWidget* add = manager.find<QWidget>("addOption");
    // Taken once before the first row is added, so every later row is measured against the same
    // place and a slow drift would show too.
    const int addAt = add->mapTo(&manager.window(), QPoint()).y();
    for (int option = 1; option <= 12; ++option) {
        manager.click("addOption");
        classroom.settle();
        ASSERT_EQ(editor->y(), topHeight) << option;
        // QRect's bottom is the last row inside the rectangle, so an editor that just fits ends at
        // the window's height less 1.
        ASSERT_LE(editor->geometry().bottom(), manager.window().height() - 1) << option;
        // The next click finds the add control where this one did.
        ASSERT_EQ(add->mapTo(&manager.window(), QPoint()).y(), addAt) << option;
        // And the option that it added is in sight.
        auto fields = editor->findChildren<QLineEdit*>("tiVoteOption");
        fields.removeIf([](const QLineEdit* field) { return !field->isVisible(); });
        ASSERT_EQ(fields.size(), option);
        const QWidget* viewport = editor->findChild<QAbstractScrollArea*>()->viewport();
        // The field is mapped into the scroll area's viewport and must lie in it entirely; a row
        // that is cut off at the edge fails.
        EXPECT_TRUE(viewport->rect().contains(QRect(fields.back()->mapTo(viewport, QPoint()), fields.back()->size())))
            << option;
    }
    const QWidget* start = manager.find<QWidget>("voteMain");
    // The start button does not scroll away with the options: after twelve rows it still lies
    // wholly inside the editor.
    EXPECT_TRUE(editor->rect().contains(QRect(start->mapTo(editor, QPoint()), start->size())));
}

// Three blanks count as a title that was typed, unlike the untouched prompt, which is refused. The
// untouched second option does not hinder the start either.
TEST_F(Votes, ATitleOfBlanksIsSentAndTaken) {
    startVote("   ", {"Yes", ""});
    ASSERT_NE(ann.voting.currentVote(), nullptr);
    EXPECT_EQ(ann.voting.currentVote()->voteTitle, "   ");
    EXPECT_TRUE(ann.voting.uiVoteWin.open());
}

TEST_F(Votes, AFailedSaveSaysSoAndCanBeTriedAgain) {
    startVote("Coffee?", {"Yes", "No"});
    choose(ann, {0});
    classroom.settle();
    VoteResult& result = ann.voting.uiVoteResultWin;
    ASSERT_TRUE(result.open());

    int uploads = 0;
    classroom.server.service().http.setFilter(
        [&](const devserver::Request& request, const devserver::Respond& respond) {
            // Returning false hands the request on to the server's normal handling. Other requests
            // stop at the path test and are not counted; the first upload makes the count 1 and
            // gets the 500 below, the second makes it 2 and goes through.
            if (!request.path.startsWith("/photo/upload") || ++uploads > 1)
                return false;
            respond(devserver::Response::error(500));
            return true;
        });
    const QByteArray jpeg = [] {
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPEG", 100);
        return bytes;
    }();
    result.saveResult(jpeg);
    // Saving is locked while the upload is under way, so a second click cannot start another one.
    EXPECT_FALSE(result.saveEnabled());
    classroom.settle();
    EXPECT_EQ(result.saveState(), VoteResult::SaveState::Failed);
    EXPECT_TRUE(result.saveEnabled());
    // After a failure the window stays open with its control enabled, so that the same picture can
    // be sent again.
    EXPECT_TRUE(result.open());
    EXPECT_THAT(ann.toasts, ElementsAre(ann.text("UIVoteResultWin_SaveVoteFail")));

    result.saveResult(jpeg);
    classroom.settle();
    EXPECT_EQ(result.saveState(), VoteResult::SaveState::Idle);
    EXPECT_EQ(ann.library.myShareFileList.rows().size(), 1u);
    EXPECT_EQ(ann.toasts.back(), ann.text("UIVoteResultWin_SaveVoteSuccess"));

    // A picture that could not be made closes the window.
    result.show();
    result.saveResult({});
    EXPECT_FALSE(result.open());
    EXPECT_TRUE(result.saveEnabled());
    EXPECT_EQ(ann.toasts.back(), ann.text("UIVoteResultWin_NotSaveVote"));
}

TEST_F(Votes, LeavingTheRoomForgetsTheVote) {
    startVote("Coffee?", {"Yes", "No"});
    choose(ann, {0});
    classroom.settle();
    ASSERT_TRUE(ann.voting.uiVoteResultWin.open());

    // The two leave in different states, ann with her results open and bob with his ballot still
    // unused. Nothing is settled before the checks, so leaving itself must clear the state at
    // once.
    ann.session.exit.leaveRoom();
    bob.session.exit.leaveRoom();

    EXPECT_EQ(ann.voting.currentVote(), nullptr);
    EXPECT_THAT(ann.voting.voteOptionList(), IsEmpty());
    EXPECT_FALSE(ann.voting.uiVoteResultWin.open());
    EXPECT_FALSE(bob.voting.uiVoteWin.open());
}

TEST_F(Votes, TheUploadQueryCarriesItsValuesIntact) {
    startVote("Coffee?", {"Yes"});
    // The ampersand, blank, slash, umlaut and plus sign would split or change the value if it went
    // into the query unescaped.
    host.model().roomInfo.photographSaveFolder = "a&b c/ü+1";
    host.model().roomInfo.uploadRoomIDFlag = 1;
    Form query;
    classroom.server.service().http.setFilter([&](const devserver::Request& request, const devserver::Respond&) {
        if (request.path.startsWith("/photo/upload"))
            query = request.form;
        // The filter only takes a copy of the query; the upload itself is handled as usual.
        return false;
    });

    host.voting.uiVoteResultWin.show();
    host.voting.uiVoteResultWin.saveResult(QByteArray("\xFF\xD8\xFF") + QByteArray(100, 'x'));
    classroom.settle();

    // The whole form is compared, so a surplus field fails as much as a missing one. With the flag
    // at 1 the room's number goes along.
    EXPECT_EQ(query, (Form{{"type", "vote"}, {"prefix", "vote_"}, {"saveFolder", "a&b c/ü+1"}, {"roomID", "101"}}));
}

// As text "10" would come before "2" and "9". What is not a number goes to the end.
TEST(VoteOptions, SortByNumber) {
    VoteOptions options;
    for (const char* number : {"2", "10", "x", "1", "9"})
        options.push_back({.NO = number});
    QStringList order;
    for (const VoteOption& option : sortedByNumber(options))
        order << option.NO.str();
    EXPECT_THAT(order, ElementsAre("1", "2", "9", "10", "x"));
}

} // namespace
} // namespace parlobox
