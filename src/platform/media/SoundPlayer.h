#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>

namespace parlobox {

class HttpClient;
class MediaEngine;

/// Plays short WAV and MP3 sounds through the engine's mixer. A sound that cannot be loaded or read is left out.
class SoundPlayer : public QObject {
    Q_OBJECT

public:
    SoundPlayer(MediaEngine& engine, HttpClient& http, QObject* parent = nullptr);
    ~SoundPlayer() override;

    /// Plays the sound `times` times, and at least once. Sounds that are still playing go on.
    void play(const QUrl& url, int times = 1);
    void play(const QByteArray& file, int times = 1);

private:
    MediaEngine& m_engine;
    HttpClient& m_http;
};

} // namespace parlobox
