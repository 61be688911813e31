#pragma once

#include "platform/system/Mailbox.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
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

/// Decodes pictures on threads of its own, started as they are needed, and hands each to the thread that made it. Its
/// own locks and mailbox, unlike a Qt pool and queued calls, are hand-overs that the thread sanitizer can follow.
class PictureDecoder {
public:
    using Handler = std::function<void(const Picture&)>;

    explicit PictureDecoder(int threads) : m_threadCount(threads) {}
    /// Waits for the pictures being decoded; no handler runs after this.
    ~PictureDecoder();

    /// `onDone` never runs before this call returns.
    void decode(QByteArray bytes, Handler onDone);

private:
    struct Job {
        QByteArray bytes;
        Handler onDone;
    };

    void work();

    const size_t m_threadCount;
    Mailbox m_mailbox;
    const Mailbox::Ticket m_ticket = Mailbox::makeTicket();
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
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
    PictureDecoder m_decoder{2};
};

} // namespace parlobox
