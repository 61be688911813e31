#pragma once

#include "ui/streams/NamePlate.h"
#include "ui/streams/StreamSurface.h"
#include "ui/toolkit/Caption.h"

namespace parlobox {

class VideoView;

/// The face of a VideoView: the picture filling the tile, the name with the microphone's level, and in place of a
/// picture the user's initial with the reason why. A holder adds its controls as children, through a layout.
class VideoSurface : public StreamSurface {
    Q_OBJECT

public:
    VideoSurface(VideoView& view, const Lang& lang, QWidget* parent = nullptr);

    /// What the tile shows while the view has no user. Small tiles show the icon alone.
    void setEmptyState(const QString& icon, const Caption& caption = {});
    /// For holders that name the user themselves.
    void setNameBoxVisible(bool visible);

protected:
    void setVideoSize() override;
    void paintPlaceholder(QPainter& painter) override;
    void paintOverlay(QPainter& painter) override;

private:
    /// An icon and a short text.
    struct Note {
        QString icon;
        QString text;
        QColor color = theme::TEXT_MUTED;
    };

    void followView();
    Note note() const;
    bool isCompact() const;
    void paintEmpty(QPainter& painter);
    void paintUser(QPainter& painter);
    void paintNote(QPainter& painter, int top);

    VideoView& m_view;
    const Lang& m_lang;
    Note m_empty{"person"};
    CaptionBinding m_emptyCaption;
    Note m_note;
    bool m_nameBoxVisible = true;
    NamePlate m_plate;
    QPixmap m_renderedPlate;
};

} // namespace parlobox
