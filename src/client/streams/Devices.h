#pragma once

#include "platform/media/MediaSettings.h"

#include <QStringList>

#include <vector>

namespace parlobox {

class Camera;
struct Core;
class MediaEngine;
class Microphone;

/// An entry of a list from which the user picks a device.
struct DeviceChoice {
    QString label;
    int index = -1;

    bool operator==(const DeviceChoice&) const = default;
};

/// Chooses the own camera and microphone, and hands them the model's settings.
class Devices {
public:
    Devices(Core& core, MediaEngine& media) : m_core(core), m_media(media) {}

    Camera* currentCam = nullptr;
    Microphone* currentMic = nullptr;
    /// 1 lets the picture quality alone govern the camera; 0 caps its bandwidth.
    int pi = 1;
    int videoBandwidth = 0;
    H264Settings h264Settings;

    /// Takes that camera into use, or else the first that qualifies; `camIndex` tells which it was.
    Camera* getCamera(int index = -1);
    /// The index of the camera that getCamera() would take; -1 for none.
    int usableCamera(int index) const;
    /// False for the screen-capture camera, which is never the user's own.
    bool judgeVideoCamera(const QString& name) const;
    /// Takes that microphone into use, or else the default one. Null, with nothing changed, far out of range.
    Microphone* getEnhancedMic(int index = -1);
    /// Whether the user denied access to a device. Only a desktop can tell.
    bool judgeMuted() const;
    void setH264Settings() { h264Settings = {}; }

    /// Bytes per second; 0 is no cap.
    int getDefaultVideoBandwidth(int width) const;
    /// Changes the model's capture size to a rung of the ladder, and the current camera's with it.
    void setCaptureWidth(int width);
    /// Gives a camera the model's capture size, frame rate and key-frame interval.
    void applyMode(Camera& camera) const;
    /// Gives the current camera `videoBandwidth` and the model's picture quality.
    void applyQuality() const;
    /// Works out `videoBandwidth` for the capture size, and gives it to a camera along with the picture quality.
    void renewBandwidth(Camera& camera);

    QStringList cameraNames() const;
    QStringList microphoneNames() const;
    /// Every camera, with a phone's two under the names that users know.
    std::vector<DeviceChoice> camData() const;
    /// The system's default, then every microphone.
    std::vector<DeviceChoice> micData() const;
    /// Tells the user why a camera that serves the shared screen or a handwriting board is not for him.
    QString selectOtherCamera(const QString& name) const;

private:
    MicrophoneSettings microphoneSettings() const;

    Core& m_core;
    MediaEngine& m_media;
};

} // namespace parlobox
