#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <vector>

namespace parlobox {

class Http;

struct Picture {
    /// The first frame; null when the picture could not be had.
    QImage image;
    /// The file itself, for a QMovie; empty unless the picture is animated.
    QByteArray animation;

    bool isNull() const { return image.isNull(); }

    /// A null picture for anything but an ordinary raster format of a size that is safe to decode.
    static Picture decode(const QByteArray& bytes);
};

/// Fetches pictures, decodes them off the UI thread, and keeps the most recently used ones.
class PictureLoader : public QObject {
public:
    using Handler = std::function<void(const Picture&)>;

    explicit PictureLoader(Http& http, QObject* parent = nullptr);

    /// `onDone` gets a null picture on failure. It never runs before this call returns, nor once `owner` is gone.
    /// Requests for one address share one transfer. A failure is not remembered.
    void load(const QString& url, QObject* owner, Handler onDone = {});
    /// A null picture unless it is in the cache.
    Picture cached(const QString& url) const;

private:
    struct Waiter {
        QPointer<QObject> owner;
        Handler onDone;
    };
    /// Owns the transfer, and the connections to its waiters' owners.
    struct Job : QObject {
        std::vector<Waiter> waiters;
        std::shared_ptr<const void> inFlight;
    };

    Job& startJob(const QString& url);
    void decode(const QString& url, const QByteArray& bytes);
    void deliverLater(const QString& url, const Picture& picture);
    void deliver(const QString& url, const Picture& picture);
    void dropIfAbandoned(const QString& url);

    Http& m_http;
    QCache<QString, Picture> m_cache;
    QHash<QString, std::shared_ptr<Job>> m_jobs;
    /// Last, so that it waits for its threads before anything else is destroyed.
    QThreadPool m_decoders;
};

} // namespace parlobox
