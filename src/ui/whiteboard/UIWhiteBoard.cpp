/*
 * Shows one Board through a canvas in a scroller, with a status panel and a pointer icon floating
 * above it. Scrolling runs both ways: the scroll bars write their place into the board's
 * WhiteBoardUtil, and a binding there sizes the canvas and sets the bars. The bars count screen
 * pixels while the board's positions are free of the zoom, so each crossing divides or multiplies
 * by scale(). Resize events carry the sizes of the view to the board.
 */
#include "ui/whiteboard/UIWhiteBoard.h"

#include "client/whiteboard/Board.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/EmbedUtil.h"
#include "ui/toolkit/Icons.h"
#include "ui/toolkit/Indicators.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Layouts.h"
#include "ui/toolkit/ScrollerUtil.h"
#include "ui/toolkit/Sliders.h"
#include "ui/whiteboard/PageCanvas.h"

#include <QResizeEvent>
#include <QScrollBar>

namespace parlobox {

namespace {

/// The page a board shows, in the words of its load indicator.
enum class PageState { Empty, Loading, Shown, Failed };

PageState stateOf(const Board& board) {
    const PageImage& page = board.whiteBoardUtil.page;
    // The order decides: a failure hides a progress flag that is still set, and the file data
    // counts only when neither flag is.
    if (page.errorImageFlag())
        return PageState::Failed;
    if (page.progressFlag())
        return PageState::Loading;
    return board.fileData() ? PageState::Shown : PageState::Empty;
}

} // namespace

UIWhiteBoard::UIWhiteBoard(Board& board, const Lang& lang, QWidget* parent)
    : QWidget(parent),
      m_board(board),
      m_canvas(new PageCanvas(board.whiteBoardUtil, board.strokes())),
      m_scroller(new ScrollerUtil(m_canvas)),
      m_wbPointer(new IconView(EmbedUtil::ICO_POINTER, theme::ACCENT, theme::ICON_LARGE, this)) {
    setObjectName("uiWhiteBoard" + board.wbID);
    // The canvas keeps the size that followScrolling gives it instead of being stretched to the
    // view.
    m_scroller->setWidgetResizable(false);
    // A canvas smaller than the view stays in its top left corner, which placePointer relies on
    // when it turns board points into widget points.
    m_scroller->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scroller->setStyleSheet("QScrollArea { background: white; }");
    setLayout(column({m_scroller}, 0));
    bindAccessibleName(m_canvas, {lang, "Public_Whiteboard"});
    m_canvas->setFocusPolicy(Qt::ClickFocus);
    // The binding inside makeStatus may place the panel before m_status is assigned, and
    // placeStatus then does nothing; so it is called once more afterwards.
    m_status = makeStatus(lang);
    placeStatus();

    // A drag that draws must never scroll as well.
    observe(
        this, [this] { return m_board.strokes().isDrawing(); },
        [this](bool drawing) { m_scroller->setDragScrolls(!drawing); });
    followScrolling();
    // Scroll bars that come or go change how far the canvas scrolls, and not what the zoom fits.
    m_scroller->viewport()->installEventFilter(this);
    m_wbPointer->setObjectName("wbPointer");
    // The icon lies above the canvas and would otherwise catch the clicks and strokes made under
    // it.
    m_wbPointer->setAttribute(Qt::WA_TransparentForMouseEvents);
    bindTo(m_wbPointer, [this] { placePointer(); });
}

QWidget* UIWhiteBoard::makeStatus(const Lang& lang) {
    auto* icon = new IconView({}, theme::TEXT_MUTED, theme::ICON);
    auto* spinner = new Spinner(theme::ICON_LARGE);
    auto* text = new Label({}, Label::Body);
    // A slider used as a progress display: without a thumb and disabled, it can't be dragged, and
    // its range takes percentages.
    auto* bar = new QMHSlider({lang, "UIWhiteBoard_Progress"});
    bar->setObjectName("bar");
    bar->setRange(0, 100);
    bar->setFixedWidth(120);
    bar->setEnabled(false);
    QMSlider::Look look = bar->look();
    look.showThumb = false;
    bar->setLook(look);
    auto* retry = (new UIButton({lang, "UIWhiteBoard_Reload"}, UIButton::Primary))->sized(UIButton::Small);
    retry->setObjectName("btnReload");
    retry->withIcon("arrow-clockwise");
    retry->onClick([this] {
        // The bar reloads only a page that failed.
        if (m_board.whiteBoardUtil.page.errorImageFlag())
            m_board.whiteBoardUtil.page.hitRefresh();
    });

    QFrame* status =
        makePanel(Surface::Toast, row({icon, spinner, text, bar, retry}, theme::SPACE_SMALL, theme::SPACE_SMALL));
    status->setParent(this);
    status->setObjectName("wbStatus");
    bindTo(status, [=, this, &lang] {
        const PageImage& page = m_board.whiteBoardUtil.page;
        const PageState state = stateOf(m_board);
        // A board without a document but with strokes on it is in use, so the note about the
        // missing document stays away.
        const bool isEmpty = state == PageState::Empty && m_board.whiteBoardUtil.drawing.reach().isEmpty();
        status->setVisible(state == PageState::Loading || state == PageState::Failed || isEmpty);
        icon->setVisible(state != PageState::Loading);
        icon->setIcon(state == PageState::Failed ? "exclamation-triangle" : "easel",
                      state == PageState::Failed ? theme::DANGER_TEXT : theme::TEXT_MUTED);
        spinner->setVisible(state == PageState::Loading);
        bar->setVisible(state == PageState::Loading);
        bar->showValue(page.progressValue());
        retry->setVisible(state == PageState::Failed);
        text->setText(state == PageState::Failed    ? lang.getString("UIWhiteBoard_LoadError")
                      : state == PageState::Loading ? lang.getString("UIWhiteBoard_Loading")
                                                    : lang.getString("UIWhiteBoard_NoDocument"));
        // The texts and buttons differ in width, and placeStatus centres by the current width, so
        // the panel is sized first.
        status->adjustSize();
        placeStatus();
    });
    return status;
}

void UIWhiteBoard::followScrolling() {
    WhiteBoardUtil& canvas = m_board.whiteBoardUtil;
    QScrollBar* horizontal = m_scroller->horizontalScrollBar();
    QScrollBar* vertical = m_scroller->verticalScrollBar();
    const auto scrolled = [&canvas, horizontal, vertical] {
        // With the bars at 300 and 150 and a scale of 1.5, the board's position becomes 200 and
        // 100.
        canvas.scrollTo(QPointF(horizontal->value(), vertical->value()) / canvas.scale());
    };
    // Tied to the board, which may go before this view does.
    connect(horizontal, &QScrollBar::valueChanged, &m_board, scrolled);
    connect(vertical, &QScrollBar::valueChanged, &m_board, scrolled);
    // The canvas is resized first, so that the scroll bars know their new range.
    bindTo(this, [&canvas, this, horizontal, vertical] {
        // Read before the canvas is resized: a smaller canvas can push the bars back, and their
        // signal would overwrite the position that is wanted here.
        const QPointF wanted = canvas.scrollPosition() * canvas.scale();
        m_canvas->setFixedSize(canvas.size());
        // A bar clips the value to its range and signals only a real change, which keeps the two
        // directions from calling each other without end.
        horizontal->setValue(qRound(wanted.x()));
        vertical->setValue(qRound(wanted.y()));
    });
}

void UIWhiteBoard::placePointer() {
    const std::optional<QPointF>& pointer = m_board.strokes().currentPointer();
    m_wbPointer->setVisible(pointer.has_value());
    if (!pointer)
        return;
    // In the board's own pixels, so the scroll position counts.
    const WhiteBoardUtil& canvas = m_board.whiteBoardUtil;
    // A pointer at 250 with the board scrolled to 200 and a scale of 1.5 lands at 75. The icon is
    // a child of this widget and not of the canvas, so it doesn't scroll along by itself.
    const QPointF at = (*pointer - canvas.scrollPosition()) * canvas.scale();
    m_wbPointer->move(at.toPoint());
    m_wbPointer->raise();
}

void UIWhiteBoard::placeStatus() {
    if (!m_status)
        return;
    m_status->move((width() - m_status->width()) / 2, height() - m_status->height() - theme::SPACE);
    m_status->raise();
}

void UIWhiteBoard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // This is the size the view has with no scroll bars showing. The viewport's own size would
    // shrink as a bar appears and could make the zoom and the bars chase each other.
    m_board.whiteBoardUtil.setWhiteBoardSize(m_scroller->maximumViewportSize());
    placeStatus();
}

bool UIWhiteBoard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroller->viewport() && event->type() == QEvent::Resize)
        m_board.whiteBoardUtil.setViewSize(static_cast<QResizeEvent*>(event)->size());
    // The event is only observed; the viewport still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

} // namespace parlobox
