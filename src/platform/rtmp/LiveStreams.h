#pragma once

#include "platform/rtmp/Messages.h"

#include <QObject>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

namespace parlobox::rtmp {

struct LiveStream;

/// The right to feed one live stream. Destroying it frees the name.
class Publication {
public:
    explicit Publication(std::shared_ptr<LiveStream> stream);
    ~Publication();
    Q_DISABLE_COPY_MOVE(Publication)

    void sendMedia(const MediaPacket& packet);
    /// "@setDataFrame" is kept for late joiners, and reaches viewers under the name in its first argument.
    void sendData(const QString& name, const List& args);

private:
    std::shared_ptr<LiveStream> m_stream;
};

/// A viewer's place at one live stream, whether or not it has a publisher yet. Destroying it leaves the stream.
class Subscription : public QObject {
    Q_OBJECT

public:
    explicit Subscription(std::shared_ptr<LiveStream> stream);
    ~Subscription() override;

    bool isPublished() const;
    /// What a late joiner needs first: the kept data frames, the codec headers, and the video since the last key frame.
    std::vector<DataFrame> keptData() const;
    std::vector<MediaPacket> keptMedia() const;

signals:
    void published();
    void unpublished();
    void media(const parlobox::MediaPacket& packet);
    void data(const QString& name, const parlobox::List& args);

private:
    std::shared_ptr<LiveStream> m_stream;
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

private:
    std::shared_ptr<LiveStream> obtain(const QString& name);

    /// A stream lasts while it has a publisher or a viewer.
    std::map<QString, std::weak_ptr<LiveStream>> m_streams;
};

} // namespace parlobox::rtmp
