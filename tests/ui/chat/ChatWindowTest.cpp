/*
 * Drives the chat window with clicks and key presses in a classroom, then checks the items, the
 * input and the emoticon picker. Tests bring in participants, open the window by its button, and
 * feed it through write() or through server events built by from(). What one participant sends
 * reaches the others once classroom.settle() has run. Pictures come later still, so the tests that
 * need them poll with waitUntil().
 */
#include "client/chat/Chat.h"
#include "client/session/Session.h"
#include "devserver/features/ChatPictures.h"
#include "tests/support/classroom/Classroom.h"
#include "ui/chat/UIFacePanel.h"
#include "ui/chat/UIFaceWin.h"
#include "ui/chat/UIMessageItem.h"
#include "ui/chat/UIMessageWin.h"
#include "ui/room/ConnectionBanner.h"
#include "ui/session/UIMain.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/TextField.h"

#include <QTest>
#include <QTextBlock>

using namespace parlobox;

namespace {

class ChatWindow : public ClassroomTest {
protected:
    Participant& enter(const QString& account, const QString& launch = "lang=en_US") {
        auto& participant = classroom.join(account, {.launch = launch, .withWindow = true});
        classroom.advance(3s);
        return participant;
    }

    // Gives null if the click brought up no window, which is why some tests assert on the result
    // before they use it.
    static UIMessageWin* open(Participant& participant) {
        participant.click("chatButton");
        return participant.find<UIMessageWin>();
    }

    // Takes the user's way, through the input and the Return key, so a refused message leaves its
    // text behind. The settle at the end lets the message arrive before the caller looks for it.
    void write(Participant& participant, const QString& text) {
        participant.type("content", text);
        QTest::keyClick(participant.find<TextBox>("content"), Qt::Key_Return);
        classroom.settle();
    }

    // System lines are left out, so that counts and indexes in the tests refer to messages alone,
    // whatever lines the room adds by itself.
    static std::vector<UIMessageItem*> messageItems(UIMessageWin& win) {
        std::vector<UIMessageItem*> items;
        for (UIMessageItem* item : win.msgBox->items())
            if (item->row()->kind != ChatRow::Kind::System)
                items.push_back(item);
        return items;
    }

    // Walks the fragments of each block and adds 1 for each with an image format. Neighbours with
    // the same format form one fragment, so two equal emoticons side by side would count once.
    static int imagesIn(QTextDocument& document) {
        int images = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
                images += fragment.fragment().charFormat().isImageFormat();
        return images;
    }

    // Builds a message event from a sender who need not be in the classroom. The counter is raised
    // before use, so the first message has the number 5001 and no two messages of one test share a
    // number.
    Object from(const QString& headImg, const QString& content) {
        return {{"message", Object{{"sendUserID", "77"},
                                   {"sendUserName", "Guest"},
                                   {"sendUserKey", headImg},
                                   {"content", content},
                                   {"messageSID", ++m_sid}}}};
    }

    int m_sid = 5000;
};

TEST_F(ChatWindow, MessagesInBothLanguagesShowAsPlainTextWithTheirEmoticons) {
    auto& host = enter("host");
    auto& ann = enter("ann");
    auto& bob = enter("bob", "lang=zh_CN");
    UIMessageWin* annWin = open(ann);
    ASSERT_NE(annWin, nullptr);

    // The tags are typed as ordinary characters and have to come out as such, while the code in
    // parentheses has to become a picture.
    write(ann, "Hello <b>class</b>, see you at 9 (:|1)");
    EXPECT_TRUE(ann.find<TextBox>("content")->toPlainText().isEmpty());
    bob.screenshot("chat-unread-zh_CN");
    // Bob opens his window only now, so ann's message has to be listed although it arrived while
    // the window was closed.
    UIMessageWin* bobWin = open(bob);
    ASSERT_NE(bobWin, nullptr);
    write(bob, "大家好 <i>欢迎</i> (:|3)");
    host.chat.sendMessage("Welcome, everyone. Today we look at the second chapter (:|5) and at its exercises.");
    classroom.settle();
    const auto shown = messageItems(*bobWin);
    // The order is the order of sending: 0 is ann's message, 1 is bob's own, 2 is the host's long
    // one. The checks below rely on it.
    ASSERT_EQ(shown.size(), 3u);
    // The text is in the chat's own size, and a long one wraps at the model's width for a message.
    const Metrics& metrics = bob.model().metrics;
    EXPECT_EQ(shown[0]->text().document().defaultFont().pixelSize(), int(metrics.currentFontSize()));
    EXPECT_EQ(shown[2]->len(), int(metrics.messageWidth()) - 5);
    // Half a height more is enough to tell a wrapped text from a single line, without depending on
    // the exact line height of the font.
    EXPECT_GT(shown[2]->text().document().size().height(), 1.5 * shown[0]->text().document().size().height());
    EXPECT_LT(shown[0]->len(), shown[2]->len());
    for (UIMessageItem* item : shown) {
        EXPECT_EQ(item->headRect().width(), int(metrics.getValue(110)));
        EXPECT_GE(item->height(), int(metrics.getValue(120)));
    }
    QTextDocument& english = shown[0]->text().document();
    // A text document holds the object replacement character in its plain text where a picture
    // stands, so the emoticon's code must be gone and this one character be left.
    EXPECT_EQ(english.toPlainText().trimmed(),
              QString("Hello <b>class</b>, see you at 9 ") + QChar::ObjectReplacementCharacter);
    EXPECT_FALSE(english.begin().begin().fragment().charFormat().font().bold());
    EXPECT_EQ(imagesIn(english), 1);
    EXPECT_EQ(shown[1]->row()->kind, ChatRow::Kind::Own);
    EXPECT_EQ(shown[1]->objectName(), shown[1]->row()->message->messageRnd.str());
    EXPECT_TRUE(shown[1]->text().document().toPlainText().startsWith("大家好 <i>欢迎</i>"));
    // The text rectangle is relative to its item, so the item's own left edge is added before the
    // two messages are compared.
    EXPECT_LT(shown[0]->geometry().left() + shown[0]->textRect().left(),
              shown[1]->geometry().left() + shown[1]->textRect().left())
        << "The own message stands at the right";
    bob.screenshot("chat-window-zh_CN");
    // A system line wraps a little wider than a message.
    bob.chat.setSystemItemRenderer(
        QString("A system line long enough to wrap at the width of a message. ").repeated(3));
    // Read from the box itself, because messageItems() would skip a system line.
    UIMessageItem* system = bobWin->msgBox->items().back();
    EXPECT_EQ(system->len(), int(metrics.messageWidth()));
    EXPECT_EQ(system->text().document().textWidth(), int(metrics.messageWidth()) + int(metrics.getValue(20)));

    annWin->faceButton->click();
    classroom.settle();
    ASSERT_NE(ann.find<UIFaceItem>("face_2"), nullptr);
    classroom.settle();
    ann.screenshot("chat-window-en_US");
    // A click on a face adds its code to the input and not a picture: face_2 gives "(:|2)", and
    // face_4 puts its code behind that.
    ann.find<UIFaceItem>("face_2")->click();
    ann.find<UIFaceItem>("face_4")->click();
    EXPECT_EQ(ann.find<TextBox>("content")->toPlainText(), "(:|2)(:|4)");
}

TEST_F(ChatWindow, AnEmoticonAfterALineBreakStaysOnItsLine) {
    auto& ann = enter("ann");
    UIMessageWin* win = open(ann);
    classroom.inject("messageEvent", from("", "first line\n(:|2) second"));

    QTextDocument& document = messageItems(*win).back()->text().document();
    // The line break starts a new text block, so block 1 is the line that begins with the
    // emoticon.
    const QTextBlock second = document.findBlockByNumber(1);
    ASSERT_TRUE(second.isValid());
    EXPECT_EQ(imagesIn(document), 1);
    EXPECT_TRUE(second.begin().fragment().charFormat().isImageFormat());
    EXPECT_GT(document.documentLayout()->blockBoundingRect(second).top(), 0);

    // The picture shows at its natural size, once it has arrived.
    const QTextImageFormat picture = second.begin().fragment().charFormat().toImageFormat();
    // With no width in the format, the layout takes the size from the loaded picture. A fixed
    // width here would scale it.
    EXPECT_FALSE(picture.hasProperty(QTextFormat::ImageWidth));
    const QSize natural = QImage::fromData(devserver::facePicture(2)).size();
    // The picture is loaded after the message is shown. Until then the resource is missing or has
    // another size, so the height can be checked only after this wait.
    ASSERT_TRUE(waitUntil([&] {
        return document.resource(QTextDocument::ImageResource, picture.name()).value<QImage>().size() == natural;
    }));
    EXPECT_GE(document.documentLayout()->blockBoundingRect(second).height(), natural.height());
}

TEST_F(ChatWindow, OnlyWebAddressesGiveAHeadPicture) {
    auto& ann = enter("ann");
    UIMessageWin* win = open(ann);
    const QString picture = ann.model().self().headImg();
    ASSERT_TRUE(picture.startsWith("http://"));
    classroom.inject("messageEvent", from("file:///etc/hosts", "one"));
    // Differs from the third message only in the scheme, so nothing but the scheme can explain why
    // one shows a picture and the other does not.
    classroom.inject("messageEvent", from(QString(picture).replace("http://", "ftp://"), "two"));
    classroom.inject("messageEvent", from(picture, "three"));
    // The accepted address comes last on purpose: once its picture shows, the two before it have
    // had at least as much time to show theirs.
    ASSERT_TRUE(waitUntil([&] { return messageItems(*win).back()->showsHeadPicture(); }));

    const auto shown = messageItems(*win);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_FALSE(shown[0]->showsHeadPicture());
    EXPECT_FALSE(shown[1]->showsHeadPicture());
}

TEST_F(ChatWindow, UnsentTextStaysInTheInput) {
    auto& ann = enter("ann");
    UIMessageWin* win = open(ann);
    // Counts all the items, system lines included, so the later comparison also shows that the
    // failed send adds no line of any kind.
    const auto before = win->msgBox->items().size();
    classroom.server.dropChat(ann.id());
    classroom.settle();

    write(ann, "are you there?");
    EXPECT_EQ(ann.find<TextBox>("content")->toPlainText(), "are you there?");
    EXPECT_EQ(win->msgBox->items().size(), before);
    ASSERT_NE(ann.find<Label>("notice"), nullptr);
    EXPECT_EQ(ann.find<Label>("notice")->text(), ann.text("UIMessageWin_Offline"));
    ann.screenshot("chat-window-offline");
}

TEST_F(ChatWindow, LeavesTheConnectionBannerInSightAtTheSmallestWindow) {
    auto& ann = enter("ann");
    ann.window().resize(1280, 768);
    UIMessageWin* win = open(ann);
    classroom.server.dropChat(ann.id());
    classroom.settle();

    auto* banner = ann.window().findChild<ConnectionBanner*>();
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->isVisible());
    // The banner and the chat window may have different parents, so both positions are mapped to
    // the main window before they are compared.
    const QRect shown(banner->mapTo(&ann.window(), QPoint(0, 0)), banner->size());
    EXPECT_GE(win->mapTo(&ann.window(), QPoint(0, 0)).y(), shown.bottom());
}

TEST_F(ChatWindow, TheInputHoldsNoMoreThanTheLimitAndBansDisableIt) {
    // Set before ann joins, so the test does not depend on a changed setting reaching a room that
    // is already open.
    classroom.server.room(classroom.roomID).settings.set("messageMaxChars", 10);
    auto& ann = enter("ann");
    open(ann);
    // Thirteen characters are typed and the first ten stay: the input cuts off the excess and does
    // not refuse the whole text.
    ann.type("content", "0123456789abc");
    EXPECT_EQ(ann.find<TextBox>("content")->toPlainText(), "0123456789");

    classroom.inject("limitAllMessageEvent", {{"limit", 1}});
    EXPECT_FALSE(ann.find<UIButton>("btnSend")->isEnabled());
    EXPECT_FALSE(ann.find<UIButton>("faceButton")->isEnabled());
}

TEST_F(ChatWindow, TheFloatingPickerOpensAboveItsAnchorAndClosesWithTheRoom) {
    auto& ann = enter("ann");
    UIMessageWin* win = open(ann);
    ann.click("clearButton");
    EXPECT_TRUE(win->msgBox->items().empty());
    EXPECT_EQ(ann.chat.cntMessageWin(), 0);
    ann.screenshot("chat-window-empty");
    win->showFace(win->faceButton, 10, 5);
    classroom.settle();
    UIFaceWin* picker = win->uiFaceWin();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->isOpen());
    // pos() is relative to the parent, so the button is mapped into the picker's parent. With the
    // button at (300, 500) and a picker 200 high, the offsets 10 and 5 put the picker at (290,
    // 295).
    const QPoint anchor = win->faceButton->mapTo(picker->parentWidget(), QPoint(0, 0));
    EXPECT_EQ(picker->pos(), QPoint(anchor.x() - 10, anchor.y() - picker->height() - 5));

    // Searched inside the picker, so that a face of the same name elsewhere in the window cannot
    // be hit.
    picker->findChild<UIFaceItem*>("face_5")->click();
    EXPECT_EQ(ann.find<TextBox>("content")->toPlainText(), "(:|5)");
    emit ann.core.notices.closeWin();
    EXPECT_FALSE(picker->isOpen());
}

TEST_F(ChatWindow, OnIosTheWindowRisesWhileTheKeyboardIsUp) {
    auto& ann = classroom.join("ann", {.device = {.runtimeVersion = "IOS 1"}, .withWindow = true});
    classroom.advance(3s);
    UIMessageWin* win = open(ann);
    ASSERT_NE(win, nullptr);
    const int centred = win->y();
    // The window must start below the top edge, or the rise to 0 checked below would prove
    // nothing.
    ASSERT_GT(centred, 0);

    // The focus event is sent by hand, so the result does not depend on the desktop giving this
    // window the focus.
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(win->content, &in);
    EXPECT_TRUE(win->skFlag());
    EXPECT_EQ(win->y(), 0);
    // Dismissing must also undo the rise. Otherwise the window would open at the top the next
    // time, with no keyboard up.
    win->dismiss();
    EXPECT_FALSE(win->skFlag());
    open(ann);
    EXPECT_EQ(win->y(), centred);
}

} // namespace
