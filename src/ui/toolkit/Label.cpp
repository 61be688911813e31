/*
 * Draws text labels and badges whose text comes from captions. A label has three ways to lay out
 * text: QLabel's own, one elided line, or wrapped lines. The size hints and paintEvent() make the
 * same choice between them, so the room asked for matches what is painted. Wrapping is tested
 * first, so it wins when both modes are set. Roles and tones only set a style property, which
 * leaves the look to the style sheet.
 */
#include "ui/toolkit/Label.h"

#include "ui/toolkit/Theme.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

namespace parlobox {

namespace {

// Indexed by Label::Role, as TONE_NAMES is by Badge::Tone, so the order must match the enum.
constexpr const char* ROLE_NAMES[] = {"body", "display", "title", "strong", "muted", "small", "tip", "accent", "error"};
constexpr const char* TONE_NAMES[] = {"neutral", "accent", "solid", "danger"};
constexpr int PREFERRED_LINE_WIDTH = 420;
constexpr int LINE_GAP = 3;
/// More lines than a screen holds; a peer's text beyond them would only make a window too tall to paint.
constexpr int MOST_WRAPPED_LINES = 60;
constexpr int BADGE_HEIGHT = 18;

/// QLabel would cut off a word that is wider than itself, such as an address.
class WrappedText {
public:
    WrappedText(const QLabel& label, int width)
        : m_layout(label.text().replace('\n', QChar::LineSeparator), label.font()) {
        QTextOption option(label.alignment() & Qt::AlignHorizontal_Mask);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_layout.setTextOption(option);
        m_layout.beginLayout();
        int top = 0;
        for (int lines = 0; lines < MOST_WRAPPED_LINES; ++lines) {
            QTextLine line = m_layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            line.setPosition({0, qreal(top)});
            m_size = {std::max(m_size.width(), qCeil(line.naturalTextWidth()) + 1), top + qCeil(line.height())};
            top = m_size.height() + LINE_GAP;
        }
        m_layout.endLayout();
    }

    QSize size() const { return m_size; }
    void draw(QPainter& painter, QPoint position) const { m_layout.draw(&painter, position); }

private:
    QTextLayout m_layout;
    QSize m_size{0, 0};
};

QSize frameOf(const QWidget& widget) {
    // Polishing applies the style sheet, which can change margins and font. Callers therefore ask
    // for the frame before they measure any text.
    widget.ensurePolished();
    return QSize(0, 0).grownBy(widget.contentsMargins());
}

} // namespace

Label::Label(const Caption& caption, Role role, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setRole(role);
    setCaption(caption);
}

void Label::setCaption(const Caption& caption) {
    m_caption.bind(caption, [this](const QString& text) { setText(text); });
}

void Label::setRole(Role role) {
    theme::setStyleProperty(*this, "role", ROLE_NAMES[role]);
}

Label* Label::elided() {
    m_elided = true;
    return this;
}

Label* Label::wrapped() {
    setWordWrap(true);
    return this;
}

Label* Label::centered() {
    setAlignment(Qt::AlignCenter);
    return this;
}

// Wrapped text is measured at 420 pixels, or at the maximum width if that is less. Elided text
// asks for its full width, with one pixel to spare for rounding, so it is shortened only when the
// layout has less to give.
QSize Label::sizeHint() const {
    const QSize frame = frameOf(*this);
    if (wordWrap())
        return frame + WrappedText(*this, std::min(maximumWidth(), PREFERRED_LINE_WIDTH)).size();
    if (m_elided)
        return frame + QSize(fontMetrics().horizontalAdvance(oneLine()) + 1, fontMetrics().height());
    return QLabel::sizeHint();
}

QSize Label::minimumSizeHint() const {
    if (!m_elided && !wordWrap())
        return QLabel::minimumSizeHint();
    const QSize frame = frameOf(*this);
    // No width is demanded for the text, so a layout can squeeze the label as far as it likes.
    return frame + QSize(0, fontMetrics().height());
}

int Label::heightForWidth(int width) const {
    if (!wordWrap())
        return QLabel::heightForWidth(width);
    const QSize frame = frameOf(*this);
    return frame.height() + WrappedText(*this, width - frame.width()).size().height();
}

QString Label::oneLine() const {
    // Line breaks and runs of spaces become single spaces, or the text would not stay on one line.
    return text().simplified();
}

bool Label::event(QEvent* event) {
    // Worked out afresh whenever the pointer enters, as text and width may have changed since.
    // This replaces any tooltip set on an elided label by other means.
    if (m_elided && event->type() == QEvent::Enter)
        setToolTip(sizeHint().width() > width() ? text() : QString());
    return QLabel::event(event);
}

void Label::paintEvent(QPaintEvent* event) {
    if (!m_elided && !wordWrap())
        return QLabel::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect();
    if (!wordWrap())
        return painter.drawText(area, int(alignment()),
                                fontMetrics().elidedText(oneLine(), Qt::ElideRight, area.width()));
    const WrappedText wrappedText(*this, area.width());
    // QTextLayout knows nothing of vertical alignment, so it is done here. Text 33 high in an area
    // of 40 moves down by 3; text that is too tall starts at the top, which keeps its first lines
    // in view.
    const int spare = alignment() & Qt::AlignVCenter ? area.height() - wrappedText.size().height() : 0;
    wrappedText.draw(painter, area.topLeft() + QPoint(0, std::max(0, spare / 2)));
}

Badge::Badge(const Caption& caption, Tone tone, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setIndent(0);
    setFixedHeight(BADGE_HEIGHT);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setTone(tone);
    setCaption(caption);
}

void Badge::setCaption(const Caption& caption) {
    m_caption.bind(caption, [this](const QString& text) {
        setText(text);
        // A single character gets a badge at least as wide as it is high.
        setMinimumWidth(text.size() == 1 ? BADGE_HEIGHT : 0);
        // Hiding an empty badge marks it as explicitly hidden, and a layout respects that mark.
        // Text that arrives before the badge has a parent must clear it.
        if (text.isEmpty() || parentWidget())
            setVisible(!text.isEmpty());
        else // Showing it now would open a window; its layout will show it.
            setAttribute(Qt::WA_WState_ExplicitShowHide, false);
    });
}

void Badge::setTone(Tone tone) {
    theme::setStyleProperty(*this, "badge", TONE_NAMES[tone]);
}

void bindAccessibleName(QWidget* control, const Caption& name) {
    bindTo(control, [control, name] { control->setAccessibleName(name()); });
}

void bindToolTip(QWidget* control, const Caption& tip) {
    bindTo(control, [control, tip] { control->setToolTip(tip()); });
}

} // namespace parlobox
