/*
 * Lists the user's own files and the public ones on two pages, with a row for each file. The
 * observable fk holds the index of the shown page; tabs write it, and both the page stack and the
 * tabs' checked state follow it. A page rebuilds its rows when its list in the library changes,
 * while names and badges inside a row update through their own bindings. A row opens its file by
 * click or key and offers the other actions through FileWindows.
 */
#include "ui/files/UIShareFileWin.h"

#include "client/core/Core.h"
#include "client/files/Files.h"
#include "client/library/Library.h"
#include "ui/files/FileWindows.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Icons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Placeholder.h"
#include "ui/toolkit/ScrollerUtil.h"

#include <QKeyEvent>
#include <QStackedLayout>

namespace parlobox {

namespace {

constexpr QSize DESIGN_SIZE(560, 520);

} // namespace

// Builds one row. The parameter is moved into item, so the body must read item and not file, which
// is empty after the move.
UIShareFileListItem::UIShareFileListItem(FileWindows& windows, ShareFilePtr file, QWidget* parent)
    : QFrame(parent), item(std::move(file)), m_windows(windows) {
    const Lang& lang = windows.files.core.lang;
    setObjectName("shareFileItem");
    // Makes the row reachable with Tab; keyPressEvent then opens the file without a mouse.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSurface(*this, Surface::Raised);

    auto* icon = new IconView(fileIcon(item->fileType().str()), theme::ACCENT_TEXT, theme::ICON_LARGE);
    // The text functions capture their own copy of the pointer, so they do not reach back into the
    // row.
    auto* name = (new Label([file = item] { return file->fileName().str(); }, Label::Strong))->elided();
    auto* about = new Label(
        [file = item, &lang] {
            const QString type = file->fileType().str().toUpper();
            // The page count is added from 2 pages on: a "pptx" of 12 pages shows "PPTX" and the
            // count, one of a single page just "PPTX".
            return file->count() > 1 ? type + "  ·  " + lang.getStrings("UIShareFileWin_Pages", file->count()) : type;
        },
        Label::Muted);
    auto* shared = new Badge(
        [file = item, &lang] { return file->publicFile() == 1 ? lang.getString("UIShareFileWin_Public") : ""; },
        Badge::Accent);
    auto* operate = new IconButton("three-dots-vertical", {lang, "UIShareFileListItem_Operate"});
    operate->setObjectName("operate");
    operate->onClick([this] { m_windows.showOperate(item); });
    bindAccessibleName(this, [file = item] { return file->fileName().str(); });

    QLayout* text = column({name, row({about, shared, Stretch{}}, theme::SPACE_SMALL)}, theme::SPACE_TINY);
    setLayout(row({icon, {text, 1}, operate}, theme::SPACE, theme::SPACE_SMALL));
}

void UIShareFileListItem::mouseReleaseEvent(QMouseEvent* event) {
    // Opens on release, and only inside the row, so a press can be taken back by dragging off
    // before letting go.
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()))
        m_windows.files.openFromList(*item);
    QFrame::mouseReleaseEvent(event);
}

void UIShareFileListItem::keyPressEvent(QKeyEvent* event) {
    // Return and Enter are separate keys in Qt, the second being on the number pad. Keys not
    // handled here go to the base class, so they can still reach the parent.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        m_windows.files.openFromList(*item);
    else
        QFrame::keyPressEvent(event);
}

UIShareFileWin::UIShareFileWin(PopupLayer& layer, FileWindows& windows)
    : PopupWindow(layer, {windows.files.core.lang, "UIShareFileWin_Title"}),
      m_windows(windows),
      m_files(windows.files) {
    setObjectName("UIShareFileWin");
    const Core& core = m_files.core;
    Library& library = m_files.library;

    auto* pages = new QStackedLayout;
    // The order matters: the own files become page 0 and the public ones page 1, matching the
    // indices given to makeTab.
    pages->addWidget(makePage(library.myShareFileList, "UIShareFileWin_NoOwnFiles", "UIShareFileWin_NoOwnFilesDetail"));
    pages->addWidget(
        makePage(library.publicShareFileList, "UIShareFileWin_NoPublicFiles", "UIShareFileWin_NoPublicFilesDetail"));
    observe(this, fk, [pages](int index) { pages->setCurrentIndex(index); });

    QLayout* tabs = row({makeTab(0, "UIShareFileWin_MyFiles"), makeTab(1, "UIShareFileWin_PublicFiles"), Stretch{}});
    setBody(column({tabs, {pages, 1}}, theme::SPACE));

    auto* upload = new UIButton({core.lang, "UIShareFileWin_Upload"}, UIButton::Primary);
    upload->setObjectName("uploadButton");
    upload->withIcon("cloud-arrow-up")->onClick([this] {
        // Opens the upload model, not a window; FileWindows reacts to its isOpen and makes the
        // window if needed.
        m_files.upload.show();
        hide();
    });
    auto* remote = new UIButton({core.lang, "UIShareFileWin_Remote"});
    remote->setObjectName("remoteButton");
    remote->withIcon("link-45deg")->onClick([this] {
        m_windows.showRemote();
        hide();
    });
    // Links are offered only where the room allows them.
    bindTo(remote, [remote, &core] { remote->setVisible(core.model.config.remoteAllow != 0); });
    setButtons({remote, upload});

    bindTo(this, [this, &metrics = core.model.metrics] {
        setPreferredSize(toInt(metrics.getValue(DESIGN_SIZE.width())), toInt(metrics.getValue(DESIGN_SIZE.height())));
    });
}

// The index has to match the page's position in the stack, since both are compared with fk.
QWidget* UIShareFileWin::makeTab(int index, const char* key) {
    auto* tab = new UIButton({m_files.core.lang, key}, UIButton::Flat);
    tab->setObjectName(index == 0 ? "myFilesTab" : "publicFilesTab");
    tab->setCheckable(true);
    observe(tab, fk, [tab, index](int shown) { tab->setChecked(shown == index); });
    tab->onClick([this, tab, index] {
        // Qt has already toggled the button when this runs. Pressing the shown tab would leave it
        // unchecked, so its state is first set back from fk. For another tab, the change of fk
        // then checks it and unchecks the old one.
        tab->setChecked(fk() == index);
        fk = index;
    });
    return tab;
}

// The list is captured by reference and must outlive the page. The rows sit in a layout of their
// own, so clearing them leaves the stretch below in place.
QWidget* UIShareFileWin::makePage(const ShareFileList& list, const char* emptyKey, const char* emptyDetailKey) {
    auto* rows = new QVBoxLayout;
    rows->setSpacing(theme::SPACE_SMALL);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    content->setLayout(column({rows, Stretch{}}, 0));
    auto* scroller = new ScrollerUtil(content);

    const Lang& lang = m_files.core.lang;
    auto* empty = new Placeholder;
    // The lists come at room entry; until then an empty list would say that there are no files.
    observe(empty, m_files.library.isLoading, [=, &lang](bool loading) {
        if (loading)
            empty->showLoading({lang, "Public_LoadingData"});
        else
            empty->showEmpty("folder2-open", {lang, emptyKey}, {lang, emptyDetailKey});
    });
    auto* page = new QWidget;
    auto* stack = new QStackedLayout(page);
    stack->addWidget(scroller);
    stack->addWidget(empty);
    // Any change of the list replaces all its rows, so a pointer to a row must not be kept beyond
    // that. The observer is tied to the page, not to the window.
    observe(
        page, [&list] { return list.rows(); },
        [=, this](const ShareFiles& files) {
            clearLayout(*rows);
            for (const ShareFilePtr& file : files)
                rows->addWidget(new UIShareFileListItem(m_windows, file));
            // The placeholder covers both an empty list and one still loading; isLoading decides
            // which text it carries.
            stack->setCurrentWidget(files.empty() ? static_cast<QWidget*>(empty) : scroller);
        });
    return page;
}

} // namespace parlobox
