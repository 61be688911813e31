/*
 * Takes the file windows through listing, renaming, opening, uploading and photographing, and
 * checks the widgets as well as the models behind them. The fixture joins a host with a window and
 * an attendee without one, and its tests run once for each language. Actions go through clicks or
 * the client's own objects, and settling or advancing the classroom lets the server's answers in.
 * The loading test has a classroom of its own, because it holds back one answer to see the state
 * in between.
 */
#include "client/files/Files.h"
#include "client/library/Library.h"
#include "platform/media/Camera.h"
#include "tests/support/classroom/Classroom.h"
#include "ui/files/FileActions.h"
#include "ui/files/UICamPhotoWin.h"
#include "ui/files/UIShareFileLocalWin.h"
#include "ui/files/UIShareFileWin.h"
#include "ui/session/UIMain.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Placeholder.h"

#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

namespace parlobox {
namespace {

using testing::ElementsAre;

/// The host at a window in either language, with an attendee who shares a file.
class FileWindows : public ClassroomTest, public testing::WithParamInterface<const char*> {
protected:
    FileWindows()
        : host(classroom.join("host", {.launch = QString("lang=") + GetParam(), .withWindow = true})),
          ann(classroom.join("ann")) {
        classroom.advance(3s); // the room shows once it is rebuilt
    }

    // The language in the name keeps the pictures of the two runs apart, as in "files-mine-en_US".
    QString shot(const QString& name) { return name + '-' + GetParam(); }

    // Clicks the first visible button with this text and ignores hidden ones. When there is none
    // the test is marked as failed but runs on, so the checks after it still report.
    static void clickText(QWidget& window, const QString& text) {
        for (auto* button : window.findChildren<QAbstractButton*>())
            if (button->isVisible() && button->text() == text)
                return QTest::mouseClick(button, Qt::LeftButton);
        ADD_FAILURE() << "No visible button " << text.toStdString();
    }

    // Writes two pages, the first filled with a colour and the second blank. The painter is
    // destroyed before the writer, so the file is finished when the caller gets its path.
    QString writePdf(const QString& name) {
        const QString path = m_folder.filePath(name);
        QPdfWriter pdf(path);
        QPainter painter(&pdf);
        painter.fillRect(painter.viewport(), Qt::darkCyan);
        pdf.newPage();
        return path;
    }

    // Both refer to participants that the classroom holds. It belongs to the base class, so it
    // exists before these are bound.
    Participant& host;
    Participant& ann;
    QTemporaryDir m_folder;
};

TEST_P(FileWindows, ListsShowTheFilesAndRenameOne) {
    ann.files.saveRemoteFile("Solar system", "https://example.org/planets/sun.png", true);
    host.files.saveRemoteFile("Week 3 lecture", "rtmp://example.org/vod/week3.flv", false);
    host.files.saveRemoteFile("Class radio", "rtmp://example.org/live/radio", true);
    classroom.settle();

    host.click("filesButton");
    auto* window = host.find<UIShareFileWin>();
    ASSERT_TRUE(window);
    host.screenshot(shot("files-mine"));
    host.click("publicFilesTab");
    EXPECT_EQ(window->fk(), 1);
    host.screenshot(shot("files-public"));

    host.click("myFilesTab");
    // Acts on the top row. The list has the newest file first, so this is "Class radio", which was
    // saved last, as the names at the end confirm.
    host.click("operate");
    ASSERT_TRUE(host.find<UIShareFileOperateWin>());
    host.screenshot(shot("files-operate"));
    host.click("renameAction");
    ASSERT_TRUE(host.find<UIShareFileEditWin>());
    // Centred, right below the top bar.
    const QWidget* edit = host.find<UIShareFileEditWin>();
    EXPECT_EQ(edit->y(), toInt(host.model().metrics.topHeight()));
    EXPECT_EQ(edit->x(), (host.window().width() - edit->width()) / 2);
    host.type("fileName", "Radio 电台");
    host.click("confirmRename");
    classroom.settle();

    EXPECT_FALSE(host.find<UIShareFileOperateWin>());
    QStringList names;
    // Only visible items count, since the window may keep others as children that it does not
    // show.
    for (auto* item : window->findChildren<UIShareFileListItem*>())
        if (item->isVisible())
            names << item->item->fileName();
    EXPECT_THAT(names, ElementsAre("Radio 电台", "Week 3 lecture"));
}

TEST_P(FileWindows, OpeningHidesTheListEvenWhenTheUserMayNotOpen) {
    // A second attendee is needed because the fixture's ann has no window to click in.
    Participant& bob = classroom.join("bob", {.launch = QString("lang=") + GetParam(), .withWindow = true});
    bob.files.saveRemoteFile("Notes", "https://example.org/notes.png", false);
    classroom.advance(3s);

    bob.click("filesButton");
    bob.click("operate");
    bob.click("openAction");
    classroom.settle();

    EXPECT_FALSE(bob.find<UIShareFileWin>());
    EXPECT_FALSE(bob.find<UIShareFileOperateWin>());
    // The click must close both windows but send nothing to the room. The empty journal shows that
    // the missing right stopped the request itself.
    EXPECT_THAT(classroom.server.journal().messages("removeCurrentShareFileEvent"), testing::IsEmpty());
}

TEST_P(FileWindows, EmptyListsSayHowToFillThem) {
    host.click("filesButton");
    ASSERT_TRUE(host.find<Placeholder>());
    host.screenshot(shot("files-empty"));
}

TEST_P(FileWindows, UploadWindowShowsWhereToChooseAndHowFarItGot) {
    // Two files, so that the browser has to pick the right one by its name. The Chinese name is
    // uploaded in both languages.
    writePdf("Lesson plan.pdf");
    writePdf("讲义.pdf");
    host.files.browser.list(m_folder.path());

    host.click("filesButton");
    host.click("uploadButton");
    auto* upload = host.find<UIShareFileLocalWin>();
    ASSERT_TRUE(upload);
    // The upload window takes the place of the list and does not open on top of it.
    EXPECT_FALSE(host.find<UIShareFileWin>());
    host.screenshot(shot("upload-idle"));

    host.click("chooseFile");
    auto* browser = host.find<UIShareFileBrowseWin>();
    ASSERT_TRUE(browser);
    host.screenshot(shot("upload-browser"));
    clickText(*browser, "讲义.pdf");
    EXPECT_FALSE(host.find<UIShareFileBrowseWin>());
    // The name offered for the upload is the file's name without its extension.
    EXPECT_EQ(host.files.upload.fileName(), "讲义");
    host.screenshot(shot("upload-chosen"));

    host.click("uploadFileButton");
    classroom.settle();
    EXPECT_EQ(host.files.upload.state(), Upload::State::Converting);
    host.screenshot(shot("upload-converting"));
    // Each round moves the clock by one status interval, so the client asks again while the
    // server's conversion goes on. The window must close and the state return to idle before the
    // list is checked.
    ASSERT_TRUE(waitUntil([&] {
        classroom.advance(Upload::STATUS_INTERVAL);
        return !host.files.upload.isOpen() && host.files.upload.state() == Upload::State::Idle;
    }));
    EXPECT_FALSE(host.find<UIShareFileLocalWin>());
    ASSERT_EQ(host.library.myShareFileList.rows().size(), 1u);
    EXPECT_EQ(host.library.myShareFileList.rows().front()->fileName(), "讲义");
}

TEST_P(FileWindows, PhotoWindowShowsTheCameraAndItsTip) {
    host.files.camPhoto.show();
    ASSERT_TRUE(host.find<UICamPhotoWin>());
    // The camera object may not be there yet, so it is checked before it is asked whether it
    // captures.
    ASSERT_TRUE(waitUntil([&] { return host.files.camPhoto.camCP() && host.files.camPhoto.camCP()->isCapturing(); }));
    // This waits in real time, unlike the classroom's clock, to give the camera a chance to
    // deliver pictures for the screenshot.
    QTest::qWait(300);
    host.type("tiName", "Blackboard");
    host.click("btnDefault");
    EXPECT_TRUE(host.find<QLabel>("photographTip"));
    host.screenshot(shot("photo"));

    // The button only starts the delay. The window stays with its tip until the delay has passed,
    // then closes, and ann finds the photo among the public files.
    classroom.advance(CamPhoto::DELAY);
    EXPECT_FALSE(host.find<UICamPhotoWin>());
    EXPECT_EQ(ann.library.publicShareFileList.rows().size(), 1u);
}

TEST_P(FileWindows, MinimisedPhotoWindowComesBackWhereItWas) {
    host.files.camPhoto.show();
    auto* window = host.find<UICamPhotoWin>();
    ASSERT_TRUE(window);
    // Moved off its first place, so that a return to it cannot be mistaken for the window being
    // centred again.
    window->move(window->pos() + QPoint(-40, -30));
    const QPoint before = window->pos();

    host.click("resetBox");
    EXPECT_EQ(window->x(), 0);
    // bottom() is the last row inside the rectangle. In a parent 768 high, a window flush with the
    // lower edge has its bottom at 767.
    EXPECT_EQ(window->geometry().bottom(), window->parentWidget()->height() - 1);
    host.click("resetBox");
    EXPECT_EQ(window->pos(), before);

    host.files.camPhoto.close();
    window->move(window->pos() + QPoint(10, 10));
    host.files.camPhoto.show();
    EXPECT_EQ(window->pos(), before) << "a drag is forgotten, the place before minimising is not";
}

TEST(FileLists, SayThatTheyAreLoadingUntilTheServerAnswers) {
    Classroom classroom;
    Participant& host = classroom.join("host", {.withWindow = true});
    classroom.advance(3s);
    host.click("filesButton");
    // Finds the window anew on each call and compares visible labels with the text in the host's
    // own language. A missing window counts as not showing.
    const auto shows = [&host](const QString& key) {
        auto* window = host.find<UIShareFileWin>();
        return window && std::ranges::any_of(window->findChildren<QLabel*>(), [&](const QLabel* label) {
                   return label->isVisible() && label->text() == host.text(key);
               });
    };
    ASSERT_TRUE(shows("UIShareFileWin_NoOwnFiles"));

    devserver::Respond answer;
    // Keeps the responder of the list request and claims the request by returning true, so the
    // server stays silent until the test answers. Other requests return false and are served as
    // usual.
    classroom.server.service().http.setFilter([&](const devserver::Request& request, const auto& respond) {
        if (request.form.value("action") != "listUploadFile")
            return false;
        answer = respond;
        return true;
    });
    host.library.listUploadFile();
    EXPECT_TRUE(shows("Public_LoadingData"));
    // The request arrives some time after the call, so the responder is empty at first and must
    // not be used before this wait ends.
    ASSERT_TRUE(waitUntil([&] { return bool(answer); }));
    // A success without any files, so the list must go from loading back to saying that it is
    // empty.
    answer(devserver::Response::text("<?xml version=\"1.0\"?><root><result>Success</result></root>"));
    EXPECT_TRUE(waitUntil([&] { return shows("UIShareFileWin_NoOwnFiles"); }));
    EXPECT_FALSE(shows("Public_LoadingData"));
}

INSTANTIATE_TEST_SUITE_P(Languages, FileWindows, testing::Values("en_US", "zh_CN"));

} // namespace
} // namespace parlobox
