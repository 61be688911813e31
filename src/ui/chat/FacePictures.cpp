/*
 * Caches the current frame of each emoticon by its code. The first request for a code starts a
 * load; the picture's arrival, and each movie frame after it, replaces the cached image and emits
 * frameChanged().
 */
#include "ui/chat/FacePictures.h"

#include "client/chat/Chat.h"
#include "client/core/Core.h"

namespace parlobox {

FacePictures::FacePictures(Core& core, Chat& chat, QObject* parent) : QObject(parent), m_core(core), m_chat(chat) {}

QImage FacePictures::frame(qint64 code) {
    if (!m_faces.contains(code))
        fetch(code);
    return m_faces[code].frame;
}

void FacePictures::setPaused(bool paused) {
    m_paused = paused;
    for (auto& [code, face] : m_faces)
        if (face.movie)
            face.movie->setPaused(paused);
}

void FacePictures::fetch(qint64 code) {
    // The entry is made before anything can fail, so frame() never fetches the same code twice.
    m_faces[code];
    const QString url = m_chat.faceUrl(code);
    if (!Http::isWebAddress(url))
        return;
    m_core.pictures.load(url, this, [this, code](const Picture& picture) {
        Face& face = m_faces[code];
        face.frame = picture.image;
        if (!picture.animation.isEmpty()) {
            face.bytes = std::make_unique<QBuffer>();
            face.bytes->setData(picture.animation);
            face.bytes->open(QIODevice::ReadOnly);
            // The movie reads from the buffer without owning it; Face declares the buffer first,
            // so the movie is destroyed before it.
            face.movie = std::make_unique<QMovie>(face.bytes.get());
            connect(face.movie.get(), &QMovie::frameChanged, this, [this, code] {
                Face& animated = m_faces[code];
                animated.frame = animated.movie->currentImage();
                emit frameChanged(code);
            });
            face.movie->start();
            // A movie that is not running ignores setPaused(), so it must be started first.
            face.movie->setPaused(m_paused);
        }
        emit frameChanged(code);
    });
}

} // namespace parlobox
