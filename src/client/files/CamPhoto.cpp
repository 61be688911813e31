/*
 * Shows a camera preview, takes a still from it and publishes that as a shared picture. The path
 * runs from takePhoto() over a short delay to capture(), which uploads the JPEG, and on to
 * registerPhoto(), which records the file with the server and announces it. photographingFlag bars
 * a second press from the first one until the upload is answered or the window closes. The preview
 * changes the camera's mode and quality, so close() sets them back to the publishing values.
 */
#include "client/files/CamPhoto.h"

#include "client/core/Core.h"
#include "client/library/Library.h"
#include "client/streams/Streams.h"
#include "platform/media/Camera.h"
#include "platform/media/Jpeg.h"

#include <QPainter>

namespace parlobox {

namespace {

/// Taken from the camera's picture quality, as the preview asks for it.
constexpr int PREVIEW_QUALITY = 70;

} // namespace

CamPhoto::CamPhoto(Core& core, Library& library, Streams& streams)
    : m_core(core), m_library(library), m_streams(streams), m_delay(core.clock) {
    // The end of the stay closes the window too, which also cancels a photo still waiting for its
    // delay.
    connect(&core.stay, &Stay::ended, this, &CamPhoto::close);
}

QSize CamPhoto::photoSize() const {
    const Configuration& config = m_core.model.config;
    // One missing dimension discards both: a width of 800 with a height of 0 gives 640 by 480.
    if (config.camPhotoWidth <= 0 || config.camPhotoHeight <= 0)
        return DEFAULT_SIZE;
    return {toInt(config.camPhotoWidth), toInt(config.camPhotoHeight)};
}

void CamPhoto::show() {
    camData = m_streams.devices.camData();
    photographTip = false;
    photographingFlag = false;
    preview();
    // Set last, so that whatever reacts to the opening finds the camera list and the preview in
    // place.
    isOpen = true;
}

void CamPhoto::close() {
    // Without this a pending capture() would still run and upload a picture after the window has
    // closed.
    m_delay.stop();
    stopPreview();
    if (Camera* camera = m_streams.devices.currentCam) {
        const Settings& settings = m_core.model.settings;
        camera->setMode(settings.videoModeWitdh(), settings.videoModeHeigth(), settings.videoModeFPS());
        camera->setQuality(m_streams.devices.videoBandwidth, settings.videoQuality());
    }
    photographingFlag = false;
    isOpen = false;
}

void CamPhoto::selectCamera(int index) {
    // preview() reads the index from the settings, so it has to be stored first.
    m_core.model.settings.camIndex = index;
    preview();
}

void CamPhoto::stopPreview() {
    m_viewer.attach(nullptr);
    m_viewer.clear();
    camCP = nullptr;
}

void CamPhoto::preview() {
    // Detaching first means that when no camera is found, camCP stays null and takePhoto() does
    // nothing.
    stopPreview();
    Camera* camera = m_streams.devices.getCamera(m_core.model.settings.camIndex());
    if (!camera)
        return;
    const Settings& settings = m_core.model.settings;
    const QSize size = photoSize();
    camera->setMode(size.width(), size.height(), settings.videoModeFPS());
    camera->setKeyFrameInterval(settings.videoKeyFrame());
    camera->setQuality(m_streams.devices.videoBandwidth, PREVIEW_QUALITY);
    m_viewer.setSize(size, Qt::KeepAspectRatio);
    m_viewer.attach(camera);
    camCP = camera;
}

void CamPhoto::takePhoto(const QString& title) {
    if (photographingFlag() || !camCP())
        return;
    const Lang& lang = m_core.lang;
    if (const QString& reserved = m_core.model.config.camSSName;
        !reserved.isEmpty() && camCP()->name().contains(reserved)) {
        emit m_core.notices.toast(lang.getStrings("UISettingWin_ShareScreenCamera", reserved));
        return;
    }
    // The prompt text itself counts as no title, so an untouched input field is turned down.
    if (title.isEmpty() || title == lang.getString("UICamPhotoWin_InputHeader")) {
        emit m_core.notices.toast(lang.getString("UICamPhotoWin_InputHeader"));
        return;
    }
    photographTip = true;
    // Set before the delay starts, so a second press during the 500 ms is ignored as well.
    photographingFlag = true;
    m_delay.startOnce(DELAY, [this, title] { capture(title); });
}

void CamPhoto::capture(const QString& title) {
    // What the camera does not cover stays white, as on paper.
    QImage picture(photoSize(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    // The frame is drawn unscaled from the top left: one of 640 by 360 on a photo of 640 by 480
    // leaves the lower 120 rows white.
    if (const QImage frame = m_viewer.frame(); !frame.isNull())
        QPainter(&picture).drawImage(0, 0, frame);
    pictureBitmapData = picture;

    m_library.uploadPhoto(
        PhotoKind::Camera, encodeJpeg(picture, Library::PHOTO_QUALITY), [this, title](const PhotoReply& reply) {
            // Whatever the outcome, another photo may be taken.
            photographingFlag = false;
            if (reply.succeeded()) {
                // The upload alone brings up the whiteboard panel; the title and the public mark
                // are set before the file is registered.
                m_core.model.view.panel = Panel::WhiteBoard;
                reply.file->fileName = title;
                reply.file->publicFile = 1;
                return registerPhoto(reply.file);
            }
            // A refusal shows the server's own text, any other failure a general message.
            emit m_core.notices.toast(reply.refused() ? reply.result
                                                      : m_core.lang.getString("UICamPhotoWin_SavePhotographFail"));
        });
}

void CamPhoto::registerPhoto(const ShareFilePtr& file) {
    m_library.saveUploadFile(file, [this, file](const ProxyReply& reply) {
        // The window closes and the others hear of the file once it is registered. After a failure
        // the window stays open, so the user can try again.
        if (reply.succeeded()) {
            close();
            m_library.announce(ShareFileEvent::SHARE_FILE_ADD_EVENT, file);
            emit m_core.notices.toast(m_core.lang.getString("UICamPhotoWin_SavePhotographSuccess"), 3);
        } else if (reply.answered()) {
            emit m_core.notices.toast(reply.resultInfo());
        } else {
            emit m_core.notices.toast(m_core.lang.getString("UICamPhotoWin_SavePhotographFail"));
        }
    });
}

} // namespace parlobox
