#pragma once

#include "client/core/User.h"
#include "ui/streams/NamePlate.h"
#include "ui/streams/StreamSurface.h"

namespace parlobox {

/// The picture of a shared screen or board, with its user's name and microphone level in the corner. How the
/// picture is fitted in is the holder's choice.
class SharedSurface : public StreamSurface {
    Q_OBJECT

public:
    SharedSurface(StreamView& view, const QString& emptyIcon, QWidget* parent = nullptr);

    /// Whose stream it is; null shows the empty face.
    void setUser(const UserPtr& user);
    void setAspectMode(Qt::AspectRatioMode mode);
    /// Pixel for pixel, at the size that the stream brings.
    void setNaturalSize(bool natural);

signals:
    void resized(QSize size);

protected:
    void setVideoSize() override;
    void paintPlaceholder(QPainter& painter) override;
    void paintOverlay(QPainter& painter) override;

private:
    QString m_emptyIcon;
    UserPtr m_user;
    Qt::AspectRatioMode m_mode = Qt::KeepAspectRatio;
    bool m_natural = false;
    NamePlate m_plate;
    QPixmap m_renderedPlate;
};

} // namespace parlobox
