#include "platform/http/PictureLoader.h"

#include "platform/http/Http.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace parlobox {

namespace {

constexpr qsizetype CACHE_BYTES = 96 << 20;
constexpr qint64 MAX_PIXELS = 32'000'000;
constexpr int MAX_SIDE = 16'384;

/// Vector formats stay out: they can refer to local files and take any time to draw.
bool isRaster(const QByteArray& format) {
    return format == "png" || format == "jpeg" || format == "gif" || format == "bmp" || format == "webp";
}

bool isSafe(QSize size) {
    return !size.isEmpty() && std::max(size.width(), size.height()) <= MAX_SIDE &&
           qint64(size.width()) * size.height() <= MAX_PIXELS;
}

} // namespace

Picture Picture::decode(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (!isRaster(reader.format()) || !isSafe(reader.size()))
        return {};
    const bool isAnimated = reader.supportsAnimation() && reader.imageCount() > 1;
    return {reader.read(), isAnimated ? bytes : QByteArray()};
}

PictureDecoder::~PictureDecoder() {
    std::unique_lock lock(m_mutex);
    m_stopping = true;
    lock.unlock();
    m_changed.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void PictureDecoder::decode(QByteArray bytes, Handler onDone) {
    std::unique_lock lock(m_mutex);
    m_jobs.push_back({std::move(bytes), std::move(onDone)});
    if (m_threads.size() < m_threadCount)
        m_threads.emplace_back([this] { work(); });
    lock.unlock();
    m_changed.notify_one();
}

void PictureDecoder::work() {
    for (;;) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_stopping)
            return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        m_mailbox.post(m_ticket,
                       [picture = Picture::decode(job.bytes), onDone = std::move(job.onDone)] { onDone(picture); });
    }
}

PictureLoader::PictureLoader(Http& http, QObject* parent) : QObject(parent), m_http(http), m_cache(CACHE_BYTES) {}

void PictureLoader::load(const QString& url, QObject* owner, Handler onDone) {
    Job& job = m_jobs.contains(url) ? *m_jobs[url] : startJob(url);
    job.waiters.push_back({owner, std::move(onDone)});
    connect(owner, &QObject::destroyed, &job, [this, url] { dropIfAbandoned(url); }, Qt::QueuedConnection);
}

Picture PictureLoader::cached(const QString& url) const {
    const Picture* picture = m_cache.object(url);
    return picture ? *picture : Picture();
}

PictureLoader::Job& PictureLoader::startJob(const QString& url) {
    Job& job = *(m_jobs[url] = std::make_shared<Job>());
    job.inFlight = m_http.holdInFlight();
    if (const Picture picture = cached(url); !picture.isNull())
        deliverLater(url, picture);
    else
        m_http.get(url, {}, &job, [this, url](const HttpReply& reply) { decode(url, reply.ok ? reply.body : ""); });
    return job;
}

void PictureLoader::decode(const QString& url, const QByteArray& bytes) {
    m_decoder.decode(bytes, [this, url](const Picture& picture) { deliver(url, picture); });
}

void PictureLoader::deliverLater(const QString& url, const Picture& picture) {
    QMetaObject::invokeMethod(this, [this, url, picture] { deliver(url, picture); }, Qt::QueuedConnection);
}

void PictureLoader::deliver(const QString& url, const Picture& picture) {
    if (!picture.isNull())
        m_cache.insert(url, new Picture(picture), picture.image.sizeInBytes() + picture.animation.size());
    const std::shared_ptr<Job> job = m_jobs.take(url);
    if (!job)
        return;
    for (const Waiter& waiter : job->waiters) {
        if (waiter.owner && waiter.onDone)
            waiter.onDone(picture);
    }
}

void PictureLoader::dropIfAbandoned(const QString& url) {
    const std::shared_ptr<Job> job = m_jobs.value(url);
    if (job && std::ranges::all_of(job->waiters, &QPointer<QObject>::isNull, &Waiter::owner))
        m_jobs.remove(url);
}

} // namespace parlobox
