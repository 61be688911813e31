/*
 * Shows the chat's emoticons as a grid of small buttons and reports the code of the one pressed.
 * The panel refills its grid when the chat's list of codes changes, and a stack of pages swaps the
 * grid for a loading, failed or empty note according to the chat's state. Each button asks the
 * shared FacePictures for its frame while painting and repaints when that object announces a new
 * frame for its code. A press leaves the panel as faceEvent, so what becomes of the code is up to
 * whoever connects to it.
 */
#include "ui/chat/UIFacePanel.h"

#include "client/chat/Chat.h"
#include "client/core/Core.h"
#include "ui/chat/ChatText.h"
#include "ui/chat/FacePictures.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Indicators.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Layouts.h"

#include <QGridLayout>
#include <QPainter>
#include <QStackedLayout>

namespace parlobox {

namespace {

constexpr int COLUMNS = 8;
/// The room of one emoticon; a picture shows at its natural size, and only a larger one is made to fit.
constexpr int FACE_ROOM = 32;
constexpr int ITEM_SIZE = FACE_ROOM + 2 * theme::SPACE_SMALL;

} // namespace

UIFaceItem::UIFaceItem(FacePictures& faces, const QString& faceCode, const QString& name, QWidget* parent)
    : QAbstractButton(parent), m_faces(faces), m_faceCode(faceCode) {
    setAccessibleName(name);
    setToolTip(name);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the item but a click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
    // Makes Qt repaint as the mouse enters and leaves, which the underMouse() test in paintEvent()
    // relies on.
    setAttribute(Qt::WA_Hover);
    // The signal comes for any picture, so each item picks out its own: for 12, only items whose
    // trimmed code is "12" repaint.
    connect(&faces, &FacePictures::frameChanged, this, [this](qint64 code) {
        if (QString::number(code) == m_faceCode.trimmed())
            update();
    });
}

QSize UIFaceItem::sizeHint() const {
    return {ITEM_SIZE, ITEM_SIZE};
}

void UIFaceItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (underMouse() || hasFocus()) {
        painter.setPen(hasFocus() ? QPen(theme::FOCUS, 1.5) : Qt::NoPen);
        painter.setBrush(theme::HOVER);
        // The inset of one pixel keeps the focus line, 1.5 wide, from being clipped at the
        // widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), theme::RADIUS_SMALL, theme::RADIUS_SMALL);
    }
    const QImage frame = m_faces.frame(m_faceCode.toLongLong());
    if (frame.isNull())
        return;
    QSize size = frame.size();
    // Scaling keeps the proportions: a frame of 64 by 48 is drawn at 32 by 24, while one of 20 by
    // 20 is left alone.
    if (size.width() > FACE_ROOM || size.height() > FACE_ROOM)
        size.scale(FACE_ROOM, FACE_ROOM, Qt::KeepAspectRatio);
    QRect target(QPoint(), size);
    target.moveCenter(rect().center());
    painter.drawImage(target, frame);
}

UIFacePanel::UIFacePanel(Core& core, Chat& chat, FacePictures& faces, QWidget* parent)
    : QFrame(parent), m_core(core), m_faces(faces), m_faceTile(new QGridLayout), m_pages(new QStackedLayout) {
    setObjectName("faceBox");
    setSurface(*this, Surface::Well);
    m_faceTile->setSpacing(theme::SPACE_TINY);
    m_faceTile->setContentsMargins(theme::SPACE_SMALL, theme::SPACE_SMALL, theme::SPACE_SMALL, theme::SPACE_SMALL);
    auto* tiles = new QWidget;
    tiles->setObjectName("faceTile");
    tiles->setLayout(m_faceTile);

    auto* loading =
        makePanel(Surface::None, row({Stretch{}, new Spinner(theme::ICON_LARGE),
                                      new Label({core.lang, "UIMessageWin_FacesLoading"}, Label::Muted), Stretch{}}));
    auto* retry = (new UIButton({core.lang, "UIInitialize_Retry"}))->sized(UIButton::Small);
    retry->setObjectName("retryFaces");
    retry->onClick([&chat] { chat.loadFaces(); });
    auto* failed =
        makePanel(Surface::None,
                  row({Stretch{}, new Label({core.lang, "UIMessageWin_FacesFailed"}, Label::Error), retry, Stretch{}}));
    auto* empty = makePanel(
        Surface::None, row({Stretch{}, new Label({core.lang, "UIMessageWin_FacesEmpty"}, Label::Muted), Stretch{}}));
    // The order fixes the page numbers used below: 0 tiles, 1 loading, 2 failed, 3 empty.
    for (QWidget* page : std::initializer_list<QWidget*>{tiles, loading, failed, empty})
        m_pages->addWidget(page);
    setLayout(m_pages);
    setMinimumHeight(ITEM_SIZE + 2 * theme::SPACE_SMALL);

    observe(this, chat.faceList, [this](const QStringList& codes) { fill(codes); });
    bindTo(this, [this, &chat] {
        using enum Chat::FaceState;
        const Chat::FaceState state = chat.faceState();
        // Codes already at hand win over the state, so the grid stays visible even during another
        // load or after a failed one.
        if (!chat.faceList().isEmpty())
            m_pages->setCurrentIndex(0);
        else
            m_pages->setCurrentIndex(state == Loading ? 1 : state == Failed ? 2 : state == Idle ? 3 : 0);
    });
}

void UIFacePanel::fill(const QStringList& codes) {
    clearLayout(*m_faceTile);
    for (int index = 0; index < codes.size(); ++index) {
        auto* item = new UIFaceItem(m_faces, codes[index], m_core.lang.getStrings("UIMessageWin_Emoticon", index + 1));
        item->setObjectName("face_" + codes[index]);
        // The code is copied into the handler, since the click comes long after `codes` has gone
        // out of scope.
        connect(item, &QAbstractButton::clicked, this, [this, code = codes[index]] { emit faceEvent(code); });
        // Fills row by row: index 10 lands in row 1, column 2.
        m_faceTile->addWidget(item, index / COLUMNS, index % COLUMNS);
    }
    // The column after the last one holds no item and takes the spare width, so the items stay
    // together at the left.
    m_faceTile->setColumnStretch(COLUMNS, 1);
}

} // namespace parlobox
