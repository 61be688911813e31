#pragma once

#include "ui/toolkit/Theme.h"

#include <QIcon>
#include <QWidget>

// An icon's name is that of its file in the bootstrap-icons package, without ".svg": "mic-fill", "chat-dots".

namespace parlobox {

bool iconExists(const QString& name);

/// For Qt's own controls. It is sharp at every size and scale, and grey when disabled.
QIcon themedIcon(const QString& name, const QColor& color = theme::TEXT);

/// Paints the icon in the middle of `area`. Renderings are cached, so it is cheap enough for a video tile.
void paintIcon(QPainter& painter, const QRect& area, const QString& name, const QColor& color = theme::TEXT,
               int size = theme::ICON);

/// A pointer that stays visible on light and dark pages. `hotSpot` is given on the icon's 16 by 16 grid.
QCursor iconCursor(const QString& name, QPoint hotSpot);

QIcon applicationIcon();

/// An icon that is only looked at.
class IconView : public QWidget {
    Q_OBJECT

public:
    explicit IconView(const QString& name, const QColor& color = theme::TEXT_MUTED, int size = theme::ICON,
                      QWidget* parent = nullptr);

    void setIcon(const QString& name, const QColor& color);
    const QString& iconName() const { return m_name; }
    /// Puts the icon on a faint disc of its own colour, twice its size.
    void setOnDisc();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_name;
    QColor m_color;
    int m_size;
    bool m_onDisc = false;
};

/// The application's own mark.
class LogoView : public QWidget {
public:
    explicit LogoView(int size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace parlobox
