/*
 * Offers the actions on one shared file and the small window that renames it. Both windows keep
 * the file in `item`, set by showFor() before they show, and their handlers pass it on to Files,
 * which does the work. FileWindows links the two: the rename action opens the edit window through
 * it, and submitting there closes the operate window through it as well.
 */
#include "ui/files/FileActions.h"

#include "client/core/Core.h"
#include "client/files/Files.h"
#include "ui/files/FileWindows.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/TextField.h"

namespace parlobox {

namespace {

constexpr int OPERATE_WIDTH = 300;
constexpr int EDIT_WIDTH = 420;

} // namespace

UIShareFileOperateWin::UIShareFileOperateWin(PopupLayer& layer, FileWindows& windows)
    : PopupWindow(layer, {windows.files.core.lang, "UIShareFileOperateWin_Title"}, Level::Alert), m_windows(windows) {
    setObjectName("UIShareFileOperateWin");
    setModal(true);
    Files& files = windows.files;
    const Lang& lang = files.core.lang;
    // Answers false while no file is chosen, as the label and icon may be worked out before the
    // first showFor().
    const auto isPublic = [this] { return item() && item()->publicFile() == 1; };

    auto* name = (new Label([this] { return item() ? item()->fileName().str() : QString(); }, Label::Muted))->elided();
    QWidget* open = action("openAction", "box-arrow-up-right", {lang, "UIShareFileOperateWin_Open"}, [this, &files] {
        hide();
        files.openShareFile(*item());
        m_windows.hideShareFiles();
    });
    QWidget* download = action("downloadAction", "download", {lang, "UIShareFileOperateWin_Download"}, [this, &files] {
        hide();
        files.download(*item());
    });
    // Unlike the other actions, this one leaves the window open beneath the edit window, so
    // cancelling the rename returns to it; submit() closes both.
    QWidget* rename = action("renameAction", "pencil", {lang, "UIShareFileOperateWin_Rename"},
                             [this] { m_windows.showRename(item()); });
    // The room may keep the names of uploaded files as they are.
    rename->setVisible(files.core.model.config.modifyFileTitleFlag != 1);
    // action() builds a UIButton but returns it as a QWidget, hence the cast. It gets no icon here
    // because the binding below chooses one.
    auto* visibility = static_cast<UIButton*>(action(
        "publicAction", {},
        [&lang, isPublic] {
            // The caption names what a press will do, not the present state: a file with
            // publicFile 1 reads "MakePrivate" and has the crossed-out eye.
            return lang.getString(isPublic() ? "UIShareFileOperateWin_MakePrivate"
                                             : "UIShareFileOperateWin_MakePublic");
        },
        [this, &files] {
            hide();
            files.togglePublic(item());
        }));
    bindTo(visibility, [visibility, isPublic] { visibility->withIcon(isPublic() ? "eye-slash" : "eye"); });
    QWidget* remove = action("deleteAction", "trash3", {lang, "UIShareFileOperateWin_Delete"}, [this, &files] {
        hide();
        files.deleteFile(item());
    });
    setBody(column({name, Gap{theme::SPACE_TINY}, open, download, rename, visibility, remove}, theme::SPACE_TINY));
    setPreferredSize(OPERATE_WIDTH);
}

QWidget* UIShareFileOperateWin::action(const char* name, const QString& icon, const Caption& caption,
                                       std::function<void()> run) {
    auto* button = new UIButton(caption, UIButton::Item);
    button->setObjectName(name);
    if (!icon.isEmpty())
        button->withIcon(icon);
    return button->onClick([this, run = std::move(run)] {
        // This check covers every action, which is why those above can dereference item() without
        // one of their own.
        if (item())
            run();
    });
}

void UIShareFileOperateWin::showFor(const ShareFilePtr& file) {
    item = file;
    // Shown only after the file is set, so the window opens with the name and the actions of the
    // new file.
    show();
}

UIShareFileEditWin::UIShareFileEditWin(PopupLayer& layer, FileWindows& windows)
    : PopupWindow(layer, {windows.files.core.lang, "UIShareFileEditWin_Title"}, Level::Alert),
      m_windows(windows),
      m_fileName(new TextField({windows.files.core.lang, "UIShareFileEditWin_FileName"})) {
    setObjectName("UIShareFileEditWin");
    // It opens from the operate window, which is modal, so it must be too.
    setModal(true);
    const Lang& lang = windows.files.core.lang;
    m_fileName->setObjectName("fileName");
    // Submitting from the field and pressing Confirm run the same method.
    connect(m_fileName, &TextField::submitted, this, &UIShareFileEditWin::submit);
    setBody(column({makeFormField({lang, "UIShareFileEditWin_FileName"}, m_fileName)}));
    auto* cancel = (new UIButton({lang, "Public_Cancel"}))->onClick([this] { hide(); });
    auto* confirm = (new UIButton({lang, "Public_Confirm"}, UIButton::Primary))->onClick([this] { submit(); });
    confirm->setObjectName("confirmRename");
    setButtons({cancel, confirm});
    setPreferredSize(EDIT_WIDTH);
    // From the first opening on, placement() returns the window's present position instead of
    // working one out.
    connect(this, &Popup::opened, this, [this] { m_placed = true; });
}

QPoint UIShareFileEditWin::placement(QSize size) const {
    // Right below the room's top bar at first, as the room's other small windows; then where it was left.
    return m_placed ? pos()
                    : QPoint((parentWidget()->width() - size.width()) / 2,
                             toInt(m_windows.files.core.model.metrics.topHeight()));
}

// `file` must not be null, as its name is read at once. The rename action meets this, since
// action() runs nothing without a file.
void UIShareFileEditWin::showFor(const ShareFilePtr& file) {
    item = file;
    m_fileName->setText(file->fileName().str());
    show();
    // The old name is selected and the field focused, so typing replaces it straight away.
    m_fileName->selectAll();
    m_fileName->setFocus();
}

void UIShareFileEditWin::submit() {
    if (!item)
        return;
    hide();
    // Both windows are closed before the request goes out, so neither waits for its outcome.
    m_windows.hideOperate();
    m_windows.files.rename(item, m_fileName->text());
}

} // namespace parlobox
