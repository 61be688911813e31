#pragma once

#include "ui/toolkit/Theme.h"

#include <QPixmap>
#include <QWidget>

// Containers with a picture or a gradient behind their content, for what the style sheet's flat surfaces cannot do.

namespace parlobox {

struct SkinStyle {
    enum class Repeat { Both, X, Y, None };

    QColor backgroundColor = Qt::transparent;
    QColor borderColor = theme::BORDER;
    int borderThickness = 0;
    int cornerRadius = 0;
    /// For the gradient; 0 takes `cornerRadius`.
    int bottomCornerRadius = 0;
    /// Top and bottom.
    std::pair<QColor, QColor> fillColors{Qt::white, Qt::white};
    QPixmap backgroundImage;
    Qt::Alignment backgroundPosition = Qt::AlignCenter;
    Repeat backgroundImageRepeat = Repeat::Both;
};

/// A border and a background colour.
class QMDrawBorderSkin : public QWidget {
public:
    explicit QMDrawBorderSkin(SkinStyle style, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) final;
    virtual void draw(QPainter& painter) const;
    const SkinStyle& skinStyle() const { return m_style; }

private:
    SkinStyle m_style;
};

/// Adds the picture, once, at its position inside the border.
class QMBackgroundPositionSkin : public QMDrawBorderSkin {
public:
    using QMDrawBorderSkin::QMDrawBorderSkin;

protected:
    void draw(QPainter& painter) const override;
    QRect imageRect() const;
};

/// Repeats the picture across, down or both ways, in place of the border and the colour.
class QMBackgroundSkin : public QMBackgroundPositionSkin {
public:
    using QMBackgroundPositionSkin::QMBackgroundPositionSkin;

protected:
    void draw(QPainter& painter) const override;
};

/// Nothing but the picture, repeated both ways.
class QMBackgroundRepeatSkin : public QMDrawBorderSkin {
public:
    using QMDrawBorderSkin::QMDrawBorderSkin;

protected:
    void draw(QPainter& painter) const override;
};

/// Adds a gradient from top to bottom inside the border.
class QMBackgroundGradientSkin : public QMDrawBorderSkin {
public:
    using QMDrawBorderSkin::QMDrawBorderSkin;

protected:
    void draw(QPainter& painter) const override;
};

} // namespace parlobox
