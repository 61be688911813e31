#pragma once

#include "client/core/ShareFile.h"
#include "client/streams/Devices.h"
#include "platform/media/VideoViewer.h"
#include "platform/system/Clock.h"

#include <QImage>
#include <QObject>
#include <QPointer>

namespace parlobox {

class Camera;
struct Core;
class Library;
class Streams;

/// Takes a photo with one of the device's cameras and shares it as a public picture.
class CamPhoto : public QObject {
    Q_OBJECT

public:
    /// Between the press and the picture, so that the user can hold still.
    static constexpr Milliseconds DELAY = 500ms;
    /// For a configuration that names no photo size.
    static constexpr QSize DEFAULT_SIZE{640, 480};

    CamPhoto(Core& core, Library& library, Streams& streams);

    Observable<bool> isOpen;
    /// A photo is on its way; another press is ignored.
    Observable<bool> photographingFlag;
    /// Shown from the press until the window opens again.
    Observable<bool> photographTip;
    /// The camera shown, or null; the window attaches its own viewer.
    Observable<Camera*> camCP;
    std::vector<DeviceChoice> camData;
    /// The last picture taken.
    QImage pictureBitmapData;

    /// The size of a photo, and of the preview.
    QSize photoSize() const;

    void show();
    /// Stops the preview, gives the camera back its settings for publishing, and hides the window.
    void close();
    /// Chooses the camera by its index.
    void selectCamera(int index);
    void takePhoto(const QString& title);

private:
    void preview();
    void stopPreview();
    void capture(const QString& title);
    void registerPhoto(const ShareFilePtr& file);

    Core& m_core;
    Library& m_library;
    Streams& m_streams;
    /// Holds the camera's latest frame, at the photo's size.
    VideoViewer m_viewer;
    Timer m_delay;
};

} // namespace parlobox
