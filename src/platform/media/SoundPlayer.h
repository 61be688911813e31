#pragma once

#include <QByteArray>
#include <QObject>

namespace parlobox {

class Http;
class MediaEngine;

/// Plays short WAV and MP3 sounds through the engine's mixer. A sound that cannot be loaded or read is left out.
class SoundPlayer : public QObject {
    Q_OBJECT

public:
    SoundPlayer(MediaEngine& engine, Http& http, QObject* parent = nullptr);

    /// Plays the sound `times` times, and at least once. Sounds that are still playing go on.
    void playUrl(const QString& url, int times = 1);
    void play(const QByteArray& file, int times = 1);

private:
    MediaEngine& m_engine;
    Http& m_http;
};

} // namespace parlobox
