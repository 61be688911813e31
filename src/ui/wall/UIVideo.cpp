#include "ui/wall/UIVideo.h"

#include "client/core/Core.h"
#include "client/wall/TrainTile.h"
#include "ui/toolkit/FullScreenUtil.h"

#include <QPainter>

namespace parlobox {

UIVideo::UIVideo(const WallContext& context, TrainTile& tile, QWidget* parent)
    : UITile(context, tile, parent), m_tile(tile) {
    followTile();
}

void UIVideo::setHideButton(bool isHideButton) {
    m_isHideButton = isHideButton;
    renewButtons();
}

void UIVideo::setVideoAdImage(const QString& url) {
    if (std::exchange(m_videoAdImage, url) == url)
        return;
    m_adPicture = {};
    update();
    if (url.isEmpty())
        return;
    m_context.core.pictures.load(url, this, [this, url](const Picture& picture) {
        if (url == m_videoAdImage)
            m_adPicture = picture.image;
        update();
    });
}

void UIVideo::fullScreen(FullScreenUtil& util) {
    util.kind = "video";
    util.goFullScreen(theme::WINDOW);
    util.addElement(this, {.centerHorizontally = true, .centerVertically = true, .stretchProportional = true});
}

UITile::Buttons UIVideo::makeButtons() {
    if (m_isHideButton)
        return {};
    if (!showsSelf())
        return localToggles();
    Buttons buttons;
    addCameraSwitch(buttons);
    return buttons;
}

void UIVideo::paintPlaceholder(QPainter& painter) {
    if (m_tile.user() || m_adPicture.isNull())
        return UITile::paintPlaceholder(painter);
    QRect area(QPoint(), m_adPicture.size().scaled(size(), Qt::KeepAspectRatio));
    area.moveCenter(rect().center());
    painter.fillRect(rect(), theme::RAISED);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(area, m_adPicture);
}

} // namespace parlobox
