#pragma once

#include "platform/media/MediaSettings.h"

#include <QByteArray>
#include <QObject>

#include <chrono>
#include <memory>

namespace parlobox {

namespace media {
class MicrophoneCapture;
class MicrophoneDriver;
} // namespace media

class MediaEngine;

/// A microphone. It captures only while it is attached to a publisher, and is never played back locally.
/// Every setting takes effect at once, also while publishing; values out of range are brought into range.
class Microphone final : public QObject {
    Q_OBJECT

public:
    Microphone(MediaEngine& engine, QString name, std::unique_ptr<media::MicrophoneDriver> driver);
    ~Microphone() override;

    QString name() const { return m_name; }
    /// True if the system refused the device when it was last opened.
    bool isMuted() const;
    bool isCapturing() const { return m_capture != nullptr; }
    /// How loud it is, after the gain, from 0 to 100; 0 while it is not capturing.
    int activityLevel() const;

    const MicrophoneSettings& settings() const { return m_settings; }
    void setSettings(const MicrophoneSettings& settings);
    void setGain(int gain);

signals:
    /// The body of one audio packet, for the publishers.
    void encoded(const QByteArray& body, std::chrono::steady_clock::time_point captured);

private:
    friend class StreamPublisher;
    void addUser();
    void removeUser();
    void startCapture();

    MediaEngine& m_engine;
    QString m_name;
    std::unique_ptr<media::MicrophoneDriver> m_driver;
    std::unique_ptr<media::MicrophoneCapture> m_capture;
    MicrophoneSettings m_settings;
    int m_users = 0;
    std::shared_ptr<const void> m_ticket;
};

} // namespace parlobox
