#pragma once

#include "platform/media/VideoSource.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <memory>
#include <utility>

namespace parlobox {

namespace media {
class FrameQueue;
class Presenter;
} // namespace media

/// What a widget holds to show a VideoSource. Frames arrive already scaled, so painting one is a plain copy.
class VideoViewer : public QObject {
    Q_OBJECT

public:
    explicit VideoViewer(QObject* parent = nullptr);
    ~VideoViewer() override;

    /// Looks at `source`, or at nothing. The last frame stays until the next arrives, also if the source is destroyed.
    void attach(VideoSource* source);
    VideoSource* source() const { return m_source; }
    /// Forgets the last frame.
    void clear();

    /// The size wanted, in device pixels. An empty size, as at first, gives frames at their natural size. Frames are
    /// cut to `bounds`, if given, around their middle: what a holder would not show anyway.
    void setSize(QSize size, Qt::AspectRatioMode mode = Qt::IgnoreAspectRatio, QSize bounds = {});

    /// The frame to paint (Format_RGB32), or a null image; taking it counts it as shown. Just after setSize() it
    /// still has the former size.
    QImage frame();
    bool hasFrame() const { return !m_frame.isNull(); }
    /// The size of frame() before scaling.
    QSize naturalSize() const { return m_naturalSize; }
    /// Tells where frame() is painted, in device pixels of the window, for what is reported of the pictures: each new
    /// place is noted with the size that the frame was scaled to before it was cut.
    void notePainted(QRect area);

signals:
    /// Connect it to QWidget::update. All viewers of an engine signal together, so one repaint serves a whole wall.
    void frameChanged();
    void naturalSizeChanged(QSize size);

private:
    friend class media::Presenter;
    /// Moves on to the next frame, if there is one.
    bool advance();
    void show(QImage frame, QSize naturalSize);
    void detach();

    QPointer<VideoSource> m_source;
    std::shared_ptr<media::FrameQueue> m_queue;
    QSize m_size;
    Qt::AspectRatioMode m_mode = Qt::IgnoreAspectRatio;
    QSize m_bounds;
    QImage m_frame;
    QSize m_naturalSize;
    std::pair<QRect, QSize> m_notedPlace;
    quint64 m_frameSerial = 0;
    qint64 m_frameTimestamp = 0;
};

} // namespace parlobox
