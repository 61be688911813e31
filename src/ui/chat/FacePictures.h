#pragma once

#include <QBuffer>
#include <QImage>
#include <QMovie>
#include <QObject>

#include <map>
#include <memory>

namespace parlobox {

class Chat;
struct Core;

/// The emoticons' pictures, each fetched once and animated once for every row that shows it.
class FacePictures : public QObject {
    Q_OBJECT

public:
    FacePictures(Core& core, Chat& chat, QObject* parent = nullptr);

    /// The present frame; null until the picture has arrived, and for good when it cannot be had.
    QImage frame(qint64 code);
    /// Animations rest while nobody can see them.
    void setPaused(bool paused);

signals:
    void frameChanged(qint64 code);

private:
    struct Face {
        QImage frame;
        std::unique_ptr<QBuffer> bytes;
        std::unique_ptr<QMovie> movie;
    };

    void fetch(qint64 code);

    Core& m_core;
    Chat& m_chat;
    std::map<qint64, Face> m_faces;
    bool m_paused = false;
};

} // namespace parlobox
