/*
 * Holds the upload window and the folder browser that it opens. Both are views of models in Files:
 * the controls write to the Upload and FileBrowser models, and bindings bring names, progress and
 * visibility back. A press on the chooser or on the empty name field opens the browser if the
 * upload allows it, and a chosen file then shows through chosenName. Sending goes through
 * checkUploadSize, from the button as well as from Enter in the name field. Dismissing either
 * window closes its model, and the observer of isOpen hides the window.
 */
#include "ui/files/UIShareFileLocalWin.h"

#include "client/core/Core.h"
#include "client/files/Files.h"
#include "ui/files/FileWindows.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Icons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Placeholder.h"
#include "ui/toolkit/ScrollerUtil.h"
#include "ui/toolkit/TextField.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>

namespace parlobox {

namespace {

constexpr int DESIGN_WIDTH = 480;
constexpr QSize BROWSER_SIZE(480, 460);
constexpr int BAR_HEIGHT = 6;

/// How far the file has gone up.
class ProgressBar : public QWidget {
public:
    // Copies the percentage into m_percent, so that painting reads a plain number. The observable
    // is held by reference and must outlive the bar.
    explicit ProgressBar(const Observable<int>& percent) {
        setFixedHeight(BAR_HEIGHT);
        bindTo(this, [this, &percent] {
            m_percent = percent();
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::FIELD);
        // A radius of half the height makes the ends fully round.
        painter.drawRoundedRect(rect(), BAR_HEIGHT / 2.0, BAR_HEIGHT / 2.0);
        QRect done = rect();
        // Multiplying before dividing keeps the integer result exact enough: 200 wide at 35
        // percent gives 70, whereas 35 / 100 on its own would be 0.
        done.setWidth(width() * m_percent / 100);
        painter.setBrush(theme::ACCENT);
        painter.drawRoundedRect(done, BAR_HEIGHT / 2.0, BAR_HEIGHT / 2.0);
    }

private:
    int m_percent = 0;
};

// The states in which the progress bar is shown, from sending the bytes to the steps around it. In
// other states makeProgress hides the bar.
bool isUnderWay(Upload::State state) {
    return state == Upload::State::Uploading || state == Upload::State::Converting ||
           state == Upload::State::Registering || state == Upload::State::Checking;
}

} // namespace

UIShareFileLocalWin::UIShareFileLocalWin(PopupLayer& layer, Files& files)
    : PopupWindow(layer, {files.core.lang, "UIFileUploadWin_Title"}), m_files(files) {
    setObjectName("UIShareFileLocalWin");
    const Lang& lang = files.core.lang;
    Upload& upload = files.upload;

    auto* publicFile = makeCheckBox({lang, "UIFileUploadWin_PublicFile"});
    publicFile->setObjectName("cbPublicFile");
    // Box and model follow each other. This does not loop, because toggled is emitted only when
    // the box really changes.
    observe(publicFile, upload.cbPublicFile, [publicFile](bool checked) { publicFile->setChecked(checked); });
    connect(publicFile, &QCheckBox::toggled, this, [&upload](bool checked) { upload.cbPublicFile = checked; });

    setBody(column({makeChooser(), makeNameField(), publicFile, makeProgress()}, theme::SPACE));

    auto* clear = (new UIButton({lang, "UIFileUploadWin_Clear"}))->onClick([&upload] { upload.reset(); });
    clear->setObjectName("clearButton");
    auto* send = new UIButton({lang, "UIFileUploadWin_Upload"}, UIButton::Primary);
    send->setObjectName("uploadFileButton");
    send->withIcon("cloud-arrow-up")->onClick([&upload] { upload.checkUploadSize(); });
    // The model decides when sending is possible; the button just follows canUpload.
    bindTo(send, [send, &upload] { send->setEnabled(upload.canUpload()); });
    setButtons({clear, send});
    setPreferredSize(DESIGN_WIDTH);

    observe(this, upload.isOpen, [this](bool open) { setVisible(open); });
    // Covers a window closed by other means than the model. If the model closed first, isOpen is
    // false and nothing more happens.
    connect(this, &Popup::closed, this, [&upload] {
        if (upload.isOpen())
            upload.close();
    });
}

void UIShareFileLocalWin::dismiss() {
    m_files.upload.close();
}

// The whole box is the place to press: it says so, and shows the file once one is chosen.
QWidget* UIShareFileLocalWin::makeChooser() {
    const Lang& lang = m_files.core.lang;
    Upload& upload = m_files.upload;
    auto* chooser = new UIButton({}, UIButton::Secondary);
    chooser->setObjectName("chooseFile");
    chooser->setMinimumHeight(theme::CONTROL_HEIGHT_LARGE * 2);
    chooser->setCursor(Qt::PointingHandCursor);
    // Asks for a file while chosenName is empty and shows the name afterwards, so a reset of the
    // upload that empties the name brings the invitation back.
    chooser->setCaption([&upload, &lang] {
        return upload.chosenName().isEmpty() ? lang.getString("UIFileUploadWin_ChooseFile") : upload.chosenName();
    });
    // The icon is not part of the caption, so it needs a binding of its own to change along with
    // the name.
    bindTo(chooser, [chooser, &upload] {
        chooser->withIcon(upload.chosenName().isEmpty() ? "cloud-arrow-up" : "file-earmark-check");
    });
    chooser->onClick([this] { browse(); });
    auto* hint = (new Label(
                      [&upload, &lang] {
                          // The line below the box has two uses: a hint until a size text exists,
                          // then that text.
                          return upload.lblFileSize().isEmpty() ? lang.getString("UIFileUploadWin_ChooseHint")
                                                                : upload.lblFileSize();
                      },
                      Label::Muted))
                     ->wrapped()
                     ->centered();
    hint->setObjectName("lblFileSize");
    auto* box = new QWidget;
    box->setLayout(column({chooser, hint}, theme::SPACE_SMALL));
    return box;
}

// Ties the field to upload.fileName in both directions, so a name set by the model appears in the
// field and typed text goes to the model.
QWidget* UIShareFileLocalWin::makeNameField() {
    const Lang& lang = m_files.core.lang;
    Upload& upload = m_files.upload;
    auto* field = new TextField({lang, "UIFileUploadWin_LocalFileName"});
    field->setObjectName("fileName");
    // Typing writes to the model, which reports back here. Without the comparison, setText would
    // put the cursor at the end after each key typed in the middle of the name.
    observe(field, upload.fileName, [field](const QString& name) {
        if (field->text() != name)
            field->setText(name);
    });
    // textEdited is emitted for the user's edits but not for setText, so a name that comes from
    // the model is not written back.
    connect(field, &QLineEdit::textEdited, this, [&upload](const QString& text) { upload.fileName = text; });
    connect(field, &TextField::submitted, this, [&upload] { upload.checkUploadSize(); });
    // Lets eventFilter below see the mouse events of the field.
    field->installEventFilter(this);
    return makeFormField({lang, "UIFileUploadWin_LocalFileName"}, field);
}

QWidget* UIShareFileLocalWin::makeProgress() {
    const Lang& lang = m_files.core.lang;
    Upload& upload = m_files.upload;
    auto* bar = new ProgressBar(upload.proc);
    auto* status = (new Label(
                        [&upload, &lang] {
                            // A text from the model takes precedence. The percentage is written
                            // out only while the state is Uploading and lblBar is empty.
                            if (upload.lblBar().isEmpty() && upload.state() == Upload::State::Uploading)
                                return lang.getStrings("UIFileUploadWin_Uploading", upload.proc());
                            return upload.lblBar();
                        },
                        Label::Muted))
                       ->elided();
    status->setObjectName("lblBar");
    auto* box = new QWidget;
    box->setLayout(column({bar, status}, theme::SPACE_SMALL));
    // Bar and status are shown by different rules: a message in lblBar stays readable after the
    // work has ended and the bar is gone.
    bindTo(box, [bar, status, &upload] {
        bar->setVisible(isUnderWay(upload.state()));
        status->setVisible(!upload.lblBar().isEmpty() || upload.state() == Upload::State::Uploading);
    });
    return box;
}

bool UIShareFileLocalWin::eventFilter(QObject* watched, QEvent* event) {
    // A tap on the empty name field also opens the browser.
    auto* field = qobject_cast<QLineEdit*>(watched);
    // Once the field has text, a click just places the cursor, so a name can be corrected without
    // the browser opening.
    if (field && event->type() == QEvent::MouseButtonRelease && field->text().isEmpty())
        browse();
    // The event is passed on in either case, so the field still handles the release itself.
    return PopupWindow::eventFilter(watched, event);
}

// Both ways to the browser, the chooser and the empty name field, meet here, so mayBrowse is asked
// for each.
void UIShareFileLocalWin::browse() {
    if (m_files.upload.mayBrowse())
        m_files.browser.show();
}

// The parent folder has a fixed button above the list, so it stays in view while the rows scroll.
// Rows, title line and size follow the browser model.
UIShareFileBrowseWin::UIShareFileBrowseWin(PopupLayer& layer, Files& files)
    : PopupWindow(layer, {files.core.lang, "UIShareFileBrowseWin_Title"}, Level::Alert), m_files(files) {
    setObjectName("UIShareFileBrowseWin");
    FileBrowser& browser = files.browser;
    auto* folder = (new Label([&browser] { return browser.selectedDirectory(); }, Label::Muted))->elided();

    auto* up = new UIButton(QString("[..]"), UIButton::Item);
    up->setObjectName("parentFolder");
    up->withIcon("arrow-90deg-up", theme::TEXT_MUTED);
    auto* rows = new QVBoxLayout;
    rows->setSpacing(theme::SPACE_TINY);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    // The stretch takes the spare height, so a few rows stay together at the top.
    content->setLayout(column({rows, Stretch{}}, 0));
    auto* scroller = new ScrollerUtil(content);
    auto* empty = new Placeholder("folder", {files.core.lang, "UIShareFileBrowseWin_Empty"},
                                  {files.core.lang, "UIShareFileBrowseWin_EmptyDetail"});
    auto* stack = new QStackedLayout;
    stack->addWidget(scroller);
    stack->addWidget(empty);
    setBody(column({folder, up, {stack, 1}}, theme::SPACE_SMALL));

    observe(this, browser.dirData, [=, &browser](const std::vector<BrowserEntry>& entries) {
        clearLayout(*rows);
        // Hidden first, and shown again only if the new listing has a parent entry.
        up->setVisible(false);
        for (const BrowserEntry& entry : entries) {
            // The parent comes as an ordinary entry labelled "[..]". It is given to the fixed
            // button and skipped as a row.
            if (entry.label == u"[..]") {
                up->setVisible(true);
                // The button outlives each listing. Without this, every folder visited would add a
                // handler, and one press would open all the earlier parents as well.
                disconnect(up, &QPushButton::clicked, nullptr, nullptr);
                // The entry is captured by copy, because the loop's reference does not last until
                // the press.
                connect(up, &QPushButton::clicked, up, [&browser, entry] { browser.open(entry); });
                continue;
            }
            auto* row = new UIButton(entry.label, UIButton::Item);
            // Takes what follows the last dot, in lower case as fileIcon expects: "/docs/Plan.PDF"
            // gives "pdf". Without a dot, lastIndexOf returns -1 and the whole path is kept, which
            // matches no type and gets the plain icon.
            const QString type = entry.path.mid(entry.path.lastIndexOf('.') + 1).toLower();
            row->withIcon(entry.isFolder ? "folder" : fileIcon(type),
                          entry.isFolder ? theme::TEXT_MUTED : theme::ACCENT_TEXT);
            row->onClick([&browser, entry] { browser.open(entry); });
            rows->addWidget(row);
        }
        stack->setCurrentWidget(rows->isEmpty() ? static_cast<QWidget*>(empty) : scroller);
    });
    observe(this, browser.isOpen, [this](bool open) { setVisible(open); });
    connect(this, &Popup::closed, this, [&browser] {
        if (browser.isOpen())
            browser.close(false);
    });
    // BROWSER_SIZE is a design size; the metrics turn it into the real one, and the binding
    // repeats this when they change.
    bindTo(this, [this, &metrics = files.core.model.metrics] {
        setPreferredSize(toInt(metrics.getValue(BROWSER_SIZE.width())), toInt(metrics.getValue(BROWSER_SIZE.height())));
    });
}

void UIShareFileBrowseWin::dismiss() {
    // Hides nothing itself: the observer of browser.isOpen does that once the model is closed.
    m_files.browser.close();
}

} // namespace parlobox
