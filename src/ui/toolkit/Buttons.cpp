#include "ui/toolkit/Buttons.h"

#include "client/core/Metrics.h"
#include "ui/toolkit/Icons.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace parlobox {

namespace {

constexpr const char* KIND_NAMES[] = {"secondary", "primary", "danger", "flat", "overlay", "item"};

struct SizeMetrics {
    int height;
    int icon;
    int padding;
};

constexpr SizeMetrics METRICS[] = {
    {theme::CONTROL_HEIGHT_SMALL, theme::ICON, 10},
    {theme::CONTROL_HEIGHT, theme::ICON, theme::SPACE},
    {theme::CONTROL_HEIGHT_LARGE, theme::ICON_LARGE, theme::SPACE_LARGE},
};

constexpr int MINIMUM_DIALOG_BUTTON_WIDTH = 84;
constexpr int DESIGN_WIDTH = 150;
constexpr int DESIGN_HEIGHT = 74;
constexpr int TRAILING_WIDTH = theme::ICON + theme::SPACE_TINY;

/// Buttons take "&" for the mark of a shortcut.
QString withoutShortcut(QString text) {
    return text.replace('&', "&&");
}

template <typename Toggle>
Toggle* makeToggle(const Caption& caption) {
    auto* toggle = new Toggle;
    toggle->setCursor(Qt::PointingHandCursor);
    bindTo(toggle, [toggle, caption] { toggle->setText(withoutShortcut(caption())); });
    return toggle;
}

} // namespace

UIButton::UIButton(const Caption& caption, Kind kind, QWidget* parent) : QPushButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setKind(kind);
    UIButton::setCaption(caption);
}

void UIButton::setCaption(const Caption& caption) {
    m_caption.bind(caption, [this](const QString& text) { setText(withoutShortcut(text)); });
}

void UIButton::setKind(Kind kind) {
    m_kind = kind;
    theme::setStyleProperty(*this, "kind", KIND_NAMES[kind]);
}

UIButton* UIButton::withIcon(const QString& name, const QColor& tint) {
    m_iconName = name;
    m_tint = tint;
    updateGeometry();
    update();
    return this;
}

UIButton* UIButton::withChevron(bool shown) {
    m_chevron = shown;
    updateGeometry();
    return this;
}

UIButton* UIButton::sized(Size size) {
    m_size = size;
    updateGeometry();
    return this;
}

UIButton* UIButton::scaleTo(const Metrics& metrics) {
    m_mw = toInt(metrics.getValue(DESIGN_WIDTH));
    m_mh = toInt(metrics.getValue(DESIGN_HEIGHT));
    updateGeometry();
    return this;
}

UIButton* UIButton::onClick(std::function<void()> action) {
    connect(this, &QPushButton::clicked, this, std::move(action));
    return this;
}

void UIButton::setCount(int count) {
    m_count = count;
    update();
}

QString UIButton::shownText() const {
    return text().replace("&&", "&");
}

QString UIButton::trailingIcon() const {
    if (m_kind == Item && isChecked())
        return "check-lg";
    return m_chevron ? "chevron-down" : "";
}

QColor UIButton::textColor() const {
    if (!isEnabled())
        return theme::TEXT_DISABLED;
    return isChecked() && m_kind != Primary && m_kind != Danger ? theme::ACCENT_TEXT : theme::TEXT;
}

int UIButton::iconExtent() const {
    return m_iconName.isEmpty() ? 0 : METRICS[m_size].icon + (text().isEmpty() ? 0 : theme::SPACE_SMALL);
}

int UIButton::contentWidth() const {
    const bool trailing = m_chevron || (m_kind == Item && isCheckable());
    const int textWidth = text().isEmpty() ? 0 : fontMetrics().horizontalAdvance(shownText()) + 1;
    return iconExtent() + textWidth + (trailing ? TRAILING_WIDTH : 0);
}

QSize UIButton::sizeHint() const {
    ensurePolished();
    const SizeMetrics& metrics = METRICS[m_size];
    if (text().isEmpty() && !m_chevron)
        return {metrics.height, metrics.height};
    const bool forDialog = m_kind <= Danger && m_size != Small && !text().isEmpty();
    const int width = contentWidth() + 2 * metrics.padding;
    if (!forDialog)
        return {width, metrics.height};
    return {std::max({width + theme::SPACE_SMALL, MINIMUM_DIALOG_BUTTON_WIDTH, m_mw}), std::max(metrics.height, m_mh)};
}

void UIButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The first button of a window gets the focus unasked; the ring is for those who move it.
    if (!(option.state & QStyle::State_KeyboardFocusChange))
        option.state &= ~QStyle::State_HasFocus;
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    paintContent(painter);
    if (m_count > 0)
        paintCount(painter);
}

void UIButton::paintContent(QPainter& painter) const {
    const SizeMetrics& metrics = METRICS[m_size];
    const int inset = m_kind == Item ? metrics.padding : std::max(0, (width() - contentWidth()) / 2);
    QRect area = rect().adjusted(inset, 0, -inset, 0);
    paintIcon(painter, {area.x(), 0, metrics.icon, height()}, m_iconName,
              m_tint.isValid() && isEnabled() ? m_tint : textColor(), metrics.icon);
    area.setLeft(area.left() + iconExtent());
    if (const QString trailing = trailingIcon(); !trailing.isEmpty()) {
        const int size = m_chevron ? theme::FONT_SMALL : theme::ICON;
        paintIcon(painter, {area.right() + 1 - size, 0, size, height()}, trailing, textColor(), size);
        area.setRight(area.right() - TRAILING_WIDTH);
    }
    painter.setPen(textColor());
    painter.drawText(area, Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(shownText(), Qt::ElideRight, area.width()));
}

void UIButton::paintCount(QPainter& painter) const {
    constexpr int HEIGHT = 16;
    const QString count = m_count > 99 ? "99+" : QString::number(m_count);
    painter.setFont(theme::font(10, QFont::DemiBold));
    const int pillWidth = std::max(HEIGHT, painter.fontMetrics().horizontalAdvance(count) + theme::SPACE_SMALL);
    const QRect pill(width() - pillWidth, 0, pillWidth, HEIGHT);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::ACCENT);
    painter.drawRoundedRect(pill, HEIGHT / 2.0, HEIGHT / 2.0);
    painter.setPen(theme::TEXT);
    painter.drawText(pill, Qt::AlignCenter, count);
}

void UIButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        QPushButton::keyPressEvent(event);
    else if (!event->isAutoRepeat()) // A held Enter must not answer the question that it has just raised.
        click();
}

IconButton::IconButton(const QString& icon, const Caption& caption, Kind kind, QWidget* parent)
    : UIButton({}, kind, parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    withIcon(icon);
    setCaption(caption);
}

void IconButton::setCaption(const Caption& caption) {
    m_caption.bind(caption, [this](const QString& text) {
        setToolTip(text);
        setAccessibleName(text);
    });
}

IconToggle::IconToggle(const Face& on, const Face& off, const std::function<bool()>& isOn, Kind kind, QWidget* parent)
    : IconButton({}, [=] { return (isOn() ? on : off).caption(); }, kind, parent) {
    bindTo(this, [=, this] {
        const Face& face = isOn() ? on : off;
        withIcon(face.icon, face.tint);
    });
}

QCheckBox* makeCheckBox(const Caption& caption) {
    return makeToggle<QCheckBox>(caption);
}

QRadioButton* makeRadioButton(const Caption& caption) {
    return makeToggle<QRadioButton>(caption);
}

} // namespace parlobox
