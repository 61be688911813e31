#pragma once

#include "ui/toolkit/Theme.h"

#include <QPointer>
#include <QWidget>

namespace parlobox {

class Spinner;
class StreamView;

/// Paints a stream's picture, whole and centred, on a rounded tile. A wall holds 45 of these, so it paints opaquely
/// and only copies: frames come scaled from the media threads, and all tiles are repainted in one go.
/// A view has one surface at a time.
class StreamSurface : public QWidget {
    Q_OBJECT

public:
    explicit StreamSurface(StreamView& view, QWidget* parent = nullptr);

    /// `backdrop` is the colour of whatever the tile lies on, since it paints the outside of its corners itself.
    void setCorners(int radius, const QColor& backdrop);

protected:
    /// Null once the view is gone; screens may be torn down after it.
    StreamView* streamView() const;
    /// Tells the view's picture the size that is wanted.
    virtual void setVideoSize();
    /// Fills the tile while there is no picture.
    virtual void paintPlaceholder(QPainter& painter);
    virtual void paintOverlay(QPainter&) {}

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    void paintFrame(QPainter& painter, const QImage& frame);
    void paintCorners(QPainter& painter);

    QPointer<StreamView> m_view;
    Spinner* m_spinner;
    int m_radius = theme::RADIUS;
    QColor m_backdrop = theme::WINDOW;
    QPixmap m_corners;
};

} // namespace parlobox
