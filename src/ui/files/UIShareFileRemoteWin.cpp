/*
 * Collects a name, an address and a public flag, and hands them to Files to be saved as a remote
 * file. FileWindows keeps one such window and opens it through showAgain, which resets the inputs.
 * The button and Enter in the address field both lead to submit. The window does not close on
 * submitting but when Files reports remoteFileSaved.
 */
#include "ui/files/UIShareFileRemoteWin.h"

#include "client/core/Core.h"
#include "client/files/Files.h"
#include "ui/files/FileWindows.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/TextField.h"

namespace parlobox {

namespace {

constexpr int DESIGN_WIDTH = 460;

} // namespace

UIShareFileRemoteWin::UIShareFileRemoteWin(PopupLayer& layer, FileWindows& windows)
    : PopupWindow(layer, {windows.files.core.lang, "UIShareFileRemoteWin_Title"}),
      m_windows(windows),
      m_fileName(new TextField({windows.files.core.lang, "UIFileUploadWin_RemoteFileName"})),
      m_filePath((new TextField({windows.files.core.lang, "UIFileUploadWin_RemoteFileURL"}))->withIcon("link-45deg")),
      m_publicFile(makeCheckBox({windows.files.core.lang, "UIFileUploadWin_PublicFile"})) {
    setObjectName("UIShareFileRemoteWin");
    const Lang& lang = windows.files.core.lang;
    m_fileName->setObjectName("fileName2");
    m_filePath->setObjectName("filePath2");
    m_publicFile->setObjectName("cbPublicFile");
    // Enter submits from the address, the last text to fill in; the name field has no such
    // connection.
    connect(m_filePath, &TextField::submitted, this, &UIShareFileRemoteWin::submit);
    setBody(column({m_fileName, m_filePath, m_publicFile}, theme::SPACE));
    // Cancel only hides the window. What was typed is cleared at the next showAgain.
    auto* cancel = (new UIButton({lang, "Public_Cancel"}))->onClick([this] { hide(); });
    auto* add = (new UIButton({lang, "UIShareFileRemoteWin_Add"}, UIButton::Primary))->onClick([this] { submit(); });
    add->setObjectName("addRemote");
    setButtons({cancel, add});
    setPreferredSize(DESIGN_WIDTH);
    // Waiting for the signal keeps the window and its inputs in place until the file is saved, so
    // an entry that was not accepted can be corrected.
    connect(&windows.files, &Files::remoteFileSaved, this, &QWidget::hide);
}

void UIShareFileRemoteWin::showAgain() {
    // The setting is a number, and any value but 0 ticks the box. It is read at every opening, so
    // a choice made last time does not carry over.
    m_publicFile->setChecked(m_windows.files.core.model.config.defaultPublicFile != 0);
    m_fileName->clear();
    m_filePath->clear();
    show();
    m_fileName->setFocus();
}

void UIShareFileRemoteWin::submit() {
    // Spaces around both texts are dropped, so an input of blanks arrives as an empty string.
    m_windows.files.saveRemoteFile(m_fileName->text().trimmed(), m_filePath->text().trimmed(),
                                   m_publicFile->isChecked());
}

} // namespace parlobox
