#pragma once

#include "ui/toolkit/Caption.h"
#include "ui/toolkit/Theme.h"

#include <QPointer>
#include <QSlider>

namespace parlobox {

/// A slider whose track is highlighted up to the thumb. A press on the track takes the thumb there.
/// Listen to `dragged` and `released` rather than to valueChanged: they never echo a `setValue`.
class QMSlider : public QSlider {
    Q_OBJECT

public:
    struct Look {
        bool showTrackHighlight = true;
        bool showThumb = true;
        QColor trackColor = theme::CONTROL_HOVER;
        QColor trackBorderColor = theme::BORDER;
        int borderWeight = 0;
        int borderWeightHighLight = 0;
        QColor trackHighLightColor = theme::ACCENT_HOVER;
        int cornerRadius = 4;
        int trackThickness = 4;
        /// A short text over the track of a horizontal slider.
        QString txt;
        int txtFontSize = theme::FONT_SMALL;
        QColor txtColor = theme::TEXT;
    };

    const Look& look() const { return m_look; }
    void setLook(const Look& look);
    /// The text of the tip that follows the thumb while it is held; without a format there is no tip.
    void setDataTipFormat(std::function<QString(int)> format) { m_dataTipFormat = std::move(format); }
    /// Like setValue, but it leaves a thumb that the user is holding where it is.
    void showValue(int value);

    QRect thumbRect() const;
    /// From the minimum end of the track to the centre of the thumb.
    QRect highlightRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    /// The user has moved the thumb by a step.
    void dragged(int value);
    /// The user has let go of the thumb, or has moved it by key or wheel.
    void released(int value);

protected:
    QMSlider(Qt::Orientation orientation, const Caption& name, QWidget* parent);
    ~QMSlider() override;

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent*) override;

private:
    bool isHorizontal() const { return orientation() == Qt::Horizontal; }
    int along(QPoint point) const { return isHorizontal() ? point.x() : point.y(); }
    int travel() const;
    QRect band(int start, int length, int thickness) const;
    void dragTo(QPoint pointer);
    void showDataTip();

    Look m_look;
    std::function<QString(int)> m_dataTipFormat;
    QPointer<QWidget> m_dataTip;
    int m_grabOffset = 0;
};

class QMHSlider : public QMSlider {
    Q_OBJECT

public:
    /// `name` is the accessible name.
    explicit QMHSlider(const Caption& name, QWidget* parent = nullptr) : QMSlider(Qt::Horizontal, name, parent) {}
};

/// The maximum is at the top.
class QMVSlider : public QMSlider {
    Q_OBJECT

public:
    explicit QMVSlider(const Caption& name, QWidget* parent = nullptr) : QMSlider(Qt::Vertical, name, parent) {}
};

} // namespace parlobox
