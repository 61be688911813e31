#pragma once

#include <QBuffer>
#include <QImage>
#include <QMovie>
#include <QWidget>

namespace parlobox {

/// A picture that may be animated, such as an emoticon. It is empty until it gets bytes that are a picture,
/// shrinks to fit, and rests while it is hidden.
class LoaderSwf : public QWidget {
    Q_OBJECT

public:
    explicit LoaderSwf(QWidget* parent = nullptr);

    void setBytes(const QByteArray& bytes);
    /// Null while it is empty.
    const QImage& currentFrame() const { return m_frame; }
    QSize sizeHint() const override { return m_frame.size(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override { m_movie.setPaused(false); }
    void hideEvent(QHideEvent*) override { m_movie.setPaused(true); }

private:
    QBuffer m_bytes;
    QMovie m_movie;
    QImage m_frame;
};

} // namespace parlobox
