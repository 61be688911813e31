#pragma once

namespace parlobox {

struct Core;
class Devices;
struct Settings;
class Streams;

/// Every change that a user, or a manager from afar, can make to the own devices.
class DeviceSettings {
public:
    explicit DeviceSettings(Streams& streams);

    // The own switches. Each flips its flag, publishes anew if need be, and tells the room.
    void setPublishVideo();
    void setPublishAudio();
    // For those who set a flag themselves: only tells the room.
    void sendPublishVideo();
    void sendPublishAudio();

    /// With exactly two cameras, changes to the other.
    void doubleClickSelfVideo();
    /// Changes the camera, also of the running stream, and stores the choice.
    void chagePublishCamera(int camIndex);

    // These apply a value and store it. One that makes no sense is ignored.
    void soundHSliderRelease(double volume);
    void gainHSliderRelease(double gain);
    void qHSliderRelease(int quality);
    void micChange(int micIndex);
    void arChange(int audioRate);
    void eqChange(int encodeQuality);
    void vsaChange(int vsa);
    void videoResolution(int width);

    // The controls of the settings window. They store nothing.
    void chooseCamera(int camIndex);
    void chooseMicrophone(int micIndex);
    void pVideoChange(bool on);
    void pAudioChange(bool on);
    void whChange(int width);
    void setGainMute();

    /// Stores all that the settings window covers.
    void setting();
    /// Returns to the configuration's picture quality, audio rate and encode quality, and stores.
    void setDefault();

    /// The settings window has been opened; until then a manager cannot reset the settings.
    bool uiSettingWin = false;

private:
    /// Publishes anew if need be, and replays the own views.
    void Mic_init();
    void applyGain();

    Streams& m_streams;
    Core& m_core;
    Settings& m_settings;
    Devices& m_devices;
};

} // namespace parlobox
