#pragma once

#include <QProcess>
#include <QTemporaryDir>

namespace parlobox {

/// A sound server whose one microphone hears exactly what its speaker plays. The process is pointed at it, which
/// works only before anything has touched a sound device. Failures throw.
class PrivatePulseAudio {
public:
    static constexpr char MICROPHONE_NAME[] = "Loopback";

    PrivatePulseAudio();
    ~PrivatePulseAudio();

    /// Starts it again, at the same address.
    void start();
    void kill();
    /// How many streams are recording from the microphone.
    int recordingStreams() const;

private:
    QString socketPath() const { return m_home.filePath("socket"); }

    QTemporaryDir m_home;
    QProcess m_process;
};

} // namespace parlobox
