/*
 * Shows a user's video tile by filling in the hooks of the base surface. A binding copies name,
 * microphone state, level and the reason for a hidden picture from the view into members, and the
 * paint methods draw from these. Without a frame the tile shows an empty state if there is no
 * user, and otherwise an avatar with a note, unless the view is loading. The name plate is
 * rendered once and kept until its content or the tile's geometry changes.
 */
#include "ui/streams/VideoSurface.h"

#include "client/streams/VideoView.h"
#include "ui/toolkit/Icons.h"
#include "ui/toolkit/Indicators.h"

#include <QPainter>

#include <algorithm>

namespace parlobox {

namespace {

// Falling short on either side makes a tile compact: 170 by 128 is not, 170 by 127 is.
constexpr QSize COMPACT_BELOW(170, 128);
constexpr int LINE_HEIGHT = 18;

} // namespace

VideoSurface::VideoSurface(VideoView& view, const Lang& lang, QWidget* parent)
    : StreamSurface(view, parent), m_view(view), m_lang(lang) {
    bindTo(this, [this] { followView(); });
}

void VideoSurface::setEmptyState(const QString& icon, const Caption& caption) {
    m_empty.icon = icon;
    m_emptyCaption.bind(caption, [this](const QString& text) {
        m_empty.text = text;
        update();
    });
}

void VideoSurface::setNameBoxVisible(bool visible) {
    m_nameBoxVisible = visible;
    update();
}

void VideoSurface::followView() {
    // m_view is a plain reference and may outlive its object; the weak pointer of the base class
    // tells whether it can still be used.
    if (!streamView())
        return;
    NamePlate plate;
    // Either flag at 1 shows the microphone as muted. The level is capped at 50 and doubled to
    // fill the plate's range: 30 gives 60, and 70 gives 100. Without a user the plate stays at its
    // defaults.
    if (const UserPtr& user = m_view.user())
        plate = {user->name(), user->limitAudioFlag() == 1 || user->publishAudioFlag() == 1,
                 2 * std::clamp(m_view.level(), 0, 50)};
    // Stores the new plate and compares it with the old one in a single step; an unchanged plate
    // keeps its pixmap.
    if (std::exchange(m_plate, plate) != plate)
        m_renderedPlate = {};
    m_note = note();
    // The level alone can bring control here, so the accessible texts are set only when they
    // differ.
    if (accessibleName() != plate.name)
        setAccessibleName(plate.name);
    if (accessibleDescription() != m_note.text)
        setAccessibleDescription(m_note.text);
    update();
}

VideoSurface::Note VideoSurface::note() const {
    switch (m_view.hidden()) {
    case VideoView::Hidden::CameraOff:
        return {"camera-video-off-fill", m_lang.getString("VideoView_CameraOff")};
    case VideoView::Hidden::Banned:
        return {"camera-video-off-fill", m_lang.getString("VideoView_VideoBanned"), theme::DANGER_TEXT};
    case VideoView::Hidden::SoundOnly:
        return {"headphones", m_lang.getString("VideoView_SoundOnly")};
    case VideoView::Hidden::No:
        break;
    }
    // A note without icon and text makes paintUser draw the avatar alone.
    return {};
}

bool VideoSurface::isCompact() const {
    return width() < COMPACT_BELOW.width() || height() < COMPACT_BELOW.height();
}

void VideoSurface::setVideoSize() {
    // A camera that is not 4:3 is cropped to that area, never squeezed; what overflows the tile is not even made.
    const QSize tile = size() * devicePixelRatioF();
    m_view.picture().setSize(VideoView::videoArea(tile).size(), Qt::KeepAspectRatioByExpanding, tile);
    // The plate depends on the tile's width, compactness and pixel ratio. The base class calls
    // this method when they may have changed, so the pixmap is dropped here.
    m_renderedPlate = {};
}

void VideoSurface::paintPlaceholder(QPainter& painter) {
    StreamSurface::paintPlaceholder(painter);
    // While a user's stream is loading nothing is added to the background, which leaves the tile
    // to the spinner.
    if (!m_view.user())
        paintEmpty(painter);
    else if (!m_view.loading())
        paintUser(painter);
}

void VideoSurface::paintEmpty(QPainter& painter) {
    const int icon = std::clamp(std::min(width(), height()) / 4, theme::ICON, 40);
    // A wide but short tile, as the speaker's in a low window, keeps its caption while there is height for it;
    // narrow cells, which fill a large wall, show the icon alone, in every language alike.
    const int lineWidth = width() - 2 * theme::SPACE_SMALL;
    // The height must hold icon, caption line and three gaps: one above, one between and one
    // below.
    const bool fits = width() >= COMPACT_BELOW.width() && height() >= icon + LINE_HEIGHT + 3 * theme::SPACE_SMALL;
    const bool captioned = fits && !m_empty.text.isEmpty();
    const int top = (height() - icon - (captioned ? theme::SPACE_SMALL + LINE_HEIGHT : 0)) / 2;
    paintIcon(painter, QRect(0, top, width(), icon), m_empty.icon, theme::TEXT_DISABLED, icon);
    if (!captioned)
        return;
    const QRect line(theme::SPACE_SMALL, top + icon + theme::SPACE_SMALL, lineWidth, LINE_HEIGHT);
    painter.setFont(theme::font(theme::FONT_SMALL));
    painter.setPen(theme::TEXT_MUTED);
    painter.drawText(line, Qt::AlignCenter,
                     painter.fontMetrics().elidedText(m_empty.text, Qt::ElideRight, line.width()));
}

void VideoSurface::paintUser(QPainter& painter) {
    const bool noted = !isCompact() && !m_note.text.isEmpty();
    // Two fifths of the shorter side, within limits: 100 gives 40, while 300 would give 120 and is
    // cut to 112.
    const int side = std::clamp(std::min(width(), height()) * 2 / 5, 20, 112);
    // A little above the middle, which keeps it clear of the name.
    const int top = (height() - side - (noted ? theme::SPACE_SMALL + LINE_HEIGHT : 0) - theme::SPACE) / 2;
    Avatar::paint(painter, QRect((width() - side) / 2, top, side, side), m_plate.name);
    if (noted)
        paintNote(painter, top + side + theme::SPACE_SMALL);
    else if (!m_note.icon.isEmpty())
        paintIcon(painter, QRect(theme::SPACE_TINY, theme::SPACE_TINY, LINE_HEIGHT, LINE_HEIGHT), m_note.icon,
                  m_note.color, theme::FONT_SMALL);
}

void VideoSurface::paintNote(QPainter& painter, int top) {
    painter.setFont(theme::font(theme::FONT_SMALL));
    painter.setPen(m_note.color);
    const int textLeft = theme::ICON_SMALL + theme::SPACE_SMALL;
    // Icon, gap and text are centred as one block, so the font has to be set before the text is
    // measured.
    const int left = (width() - textLeft - painter.fontMetrics().horizontalAdvance(m_note.text)) / 2;
    paintIcon(painter, QRect(left, top, theme::ICON_SMALL, LINE_HEIGHT), m_note.icon, m_note.color, theme::ICON_SMALL);
    painter.drawText(QRect(left + textLeft, top, width(), LINE_HEIGHT), Qt::AlignVCenter, m_note.text);
}

void VideoSurface::paintOverlay(QPainter& painter) {
    if (!m_view.user() || !m_nameBoxVisible)
        return;
    const int margin = isCompact() ? theme::SPACE_TINY : theme::SPACE_SMALL;
    // Rendering waits for the first paint after the pixmap was dropped, so several changes between
    // two paints cost one rendering.
    if (m_renderedPlate.isNull())
        m_renderedPlate = m_plate.render(width() - 2 * margin, isCompact(), devicePixelRatioF());
    // The pixmap's own height is in device pixels; the logical one is needed to place it above the
    // bottom margin.
    painter.drawPixmap(QPointF(margin, height() - margin - m_renderedPlate.deviceIndependentSize().height()),
                       m_renderedPlate);
}

} // namespace parlobox
