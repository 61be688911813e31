#include "ui/toolkit/Icons.h"

#include <QDebug>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace parlobox {

namespace {

QString iconPath(const QString& name) {
    return "icons/" + name + ".svg";
}

/// An invalid `tint` keeps the picture's own colours.
QPixmap render(const QString& path, const QColor& tint, int pixels) {
    const QString key = QString("%1 %2 %3").arg(path).arg(tint.rgba()).arg(pixels);
    QPixmap pixmap;
    if (pixels <= 0 || QPixmapCache::find(key, &pixmap))
        return pixmap;

    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (const QByteArray svg = theme::resource(path); svg.isEmpty())
        qWarning() << "No such icon:" << path;
    else
        QSvgRenderer(svg).render(&painter);
    if (tint.isValid()) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), tint);
    }
    painter.end();
    pixmap = QPixmap::fromImage(image);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void paintCentered(QPainter& painter, const QRect& area, const QString& path, const QColor& tint, int size) {
    const QRect target(area.x() + (area.width() - size) / 2, area.y() + (area.height() - size) / 2, size, size);
    painter.drawPixmap(target, render(path, tint, qRound(size * painter.device()->devicePixelRatioF())));
}

class SvgEngine final : public QIconEngine {
public:
    SvgEngine(QString path, const QColor& tint) : m_path(std::move(path)), m_tint(tint) {}

    QIconEngine* clone() const override { return new SvgEngine(m_path, m_tint); }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {{32, 32}, {64, 64}, {128, 128}}; }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        return render(m_path, tint(mode), std::min(size.width(), size.height()));
    }

    void paint(QPainter* painter, const QRect& area, QIcon::Mode mode, QIcon::State) override {
        paintCentered(*painter, area, m_path, tint(mode), std::min(area.width(), area.height()));
    }

private:
    QColor tint(QIcon::Mode mode) const { return mode == QIcon::Disabled ? theme::TEXT_DISABLED : m_tint; }

    QString m_path;
    QColor m_tint;
};

} // namespace

bool iconExists(const QString& name) {
    return !theme::resource(iconPath(name)).isEmpty();
}

QIcon themedIcon(const QString& name, const QColor& color) {
    return QIcon(new SvgEngine(iconPath(name), color));
}

void paintIcon(QPainter& painter, const QRect& area, const QString& name, const QColor& color, int size) {
    if (!name.isEmpty())
        paintCentered(painter, area, iconPath(name), color, size);
}

QCursor iconCursor(const QString& name, QPoint hotSpot) {
    constexpr int SIZE = theme::ICON_LARGE;
    const QRect area(1, 1, SIZE, SIZE);
    QPixmap pixmap(QSize(SIZE + 2, SIZE + 2) * qGuiApp->devicePixelRatio());
    pixmap.setDevicePixelRatio(qGuiApp->devicePixelRatio());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    for (const QPoint halo : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
        paintIcon(painter, area.translated(halo), name, theme::TEXT, SIZE);
    paintIcon(painter, area, name, theme::WINDOW, SIZE);
    painter.end();
    const QPoint spot = area.topLeft() + hotSpot * SIZE / 16;
    return QCursor(pixmap, spot.x(), spot.y());
}

QIcon applicationIcon() {
    return QIcon(new SvgEngine("parlobox.svg", {}));
}

IconView::IconView(const QString& name, const QColor& color, int size, QWidget* parent)
    : QWidget(parent), m_name(name), m_color(color), m_size(size) {
    setFixedSize(size, size);
}

void IconView::setIcon(const QString& name, const QColor& color) {
    m_name = name;
    m_color = color;
    update();
}

void IconView::setOnDisc() {
    m_onDisc = true;
    setFixedSize(2 * m_size, 2 * m_size);
}

void IconView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_onDisc) {
        QColor disc = m_color;
        disc.setAlpha(32);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(disc);
        painter.drawEllipse(rect());
    }
    paintIcon(painter, rect(), m_name, isEnabled() ? m_color : theme::TEXT_DISABLED, m_size);
}

LogoView::LogoView(int size, QWidget* parent) : QWidget(parent) {
    setFixedSize(size, size);
}

void LogoView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    applicationIcon().paint(&painter, rect());
}

} // namespace parlobox
