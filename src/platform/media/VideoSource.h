#pragma once

#include <QObject>
#include <QSize>

#include <memory>

namespace parlobox {

namespace media {
class PictureFeed;
} // namespace media

class MediaEngine;

/// Something to look at through a VideoViewer: a Camera or a StreamPlayer. It may have any number of viewers.
class VideoSource : public QObject {
    Q_OBJECT

public:
    ~VideoSource() override;

    /// The size of the latest picture before scaling; empty until there is one.
    QSize naturalSize() const;

protected:
    explicit VideoSource(MediaEngine& engine);

    const std::shared_ptr<media::PictureFeed>& feed() const { return m_feed; }
    /// A viewer came or went.
    virtual void addUser() {}
    virtual void removeUser() {}

private:
    friend class VideoViewer;
    std::shared_ptr<media::PictureFeed> m_feed;
};

} // namespace parlobox
