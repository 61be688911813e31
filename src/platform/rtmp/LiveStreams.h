#pragma once

#include "platform/amf/Value.h"
#include "platform/rtmp/MediaPacket.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace parlobox::rtmp {

/// The right to feed one live stream. Destroying it frees the name.
class Publication {
public:
    ~Publication();

    void sendMedia(const MediaPacket& packet);
    /// "@setDataFrame" is kept for late joiners, and reaches viewers under the name in its first argument.
    void sendData(const QString& name, const List& args);
};

/// A viewer's place at one live stream, whether or not it has a publisher yet. Destroying it leaves the stream.
class Subscription : public QObject {
    Q_OBJECT

signals:
    void published();
    void unpublished();
    void media(const parlobox::MediaPacket& packet);
    void data(const QString& name, const parlobox::List& args);
};

/// Relays live streams by name, from one publisher each to any number of viewers.
class LiveStreams {
public:
    /// Null if the name is in use.
    std::unique_ptr<Publication> publish(const QString& name);
    std::unique_ptr<Subscription> subscribe(const QString& name);

    /// The names that have a publisher, sorted.
    QStringList names() const;
    int viewerCount(const QString& name) const;
};

} // namespace parlobox::rtmp
