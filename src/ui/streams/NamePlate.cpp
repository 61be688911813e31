/*
 * Draws a microphone and a name onto a rounded plate and returns it as a pixmap. The name is
 * elided first, because the plate's width follows from the text that is left. The microphone is
 * painted in the danger colour when muted, and otherwise in the text colour with a second colour
 * laid over its lower part according to the level.
 */
#include "ui/streams/NamePlate.h"

#include "ui/toolkit/Icons.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtMath>

namespace parlobox {

namespace {

/// The microphone fills up from the bottom as its owner speaks.
void paintMicrophone(QPainter& painter, const QRect& area, bool muted, int level) {
    if (muted)
        return paintIcon(painter, area, "mic-mute-fill", theme::DANGER_TEXT, area.height());
    paintIcon(painter, area, "mic-fill", theme::TEXT, area.height());
    if (level <= 0)
        return;
    // The lowest third of the icon is its stand. The root makes ordinary speech, which is far from 100, show well.
    const int stand = area.height() / 3;
    // At level 25 an icon 11 high has a stand of 3, so 3 + ceil(8 * 0.5) = 7 rows are lit, where a
    // linear scale would light 5.
    const int lit = stand + qCeil((area.height() - stand) * std::sqrt(level / 100.0));
    painter.setClipRect(area.adjusted(0, area.height() - lit, 0, 0));
    paintIcon(painter, area, "mic-fill", theme::SUCCESS, area.height());
    painter.setClipping(false);
}

} // namespace

QPixmap NamePlate::render(int room, bool compact, qreal scale) const {
    const int height = compact ? 18 : 24;
    const int padding = compact ? 4 : 6;
    const int icon = compact ? 11 : theme::ICON_SMALL;
    const QFont font = theme::font(compact ? 11 : theme::FONT_SMALL, QFont::Medium);
    const QFontMetrics metrics(font);
    const int textLeft = padding + icon + theme::SPACE_TINY;
    const QString text = metrics.elidedText(name.simplified(), Qt::ElideRight, room - textLeft - padding - 2);
    // Adds back exactly what the elision set aside, so the plate stays within `room`; without text
    // it shrinks to the icon and its padding.
    const int width = text.isEmpty() ? icon + 2 * padding : textLeft + metrics.horizontalAdvance(text) + padding + 2;

    QPixmap plate(QSize(width, height) * scale);
    plate.setDevicePixelRatio(scale);
    plate.fill(Qt::transparent);
    QPainter painter(&plate);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::SCRIM);
    painter.drawRoundedRect(0, 0, width, height, theme::RADIUS_SMALL, theme::RADIUS_SMALL);
    paintMicrophone(painter, QRect(padding, (height - icon) / 2, icon, icon), muted, level);
    painter.setPen(theme::TEXT);
    painter.setFont(font);
    painter.drawText(QRect(textLeft, 0, width - textLeft, height), Qt::AlignVCenter | Qt::TextSingleLine, text);
    return plate;
}

} // namespace parlobox
