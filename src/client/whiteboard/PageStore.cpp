/*
 * Loads page pictures through a cache of undecoded files and fetches coming pages ahead of need.
 * load() takes a file from the cache or the network and sends it through decode(), which updates
 * the cache and then informs the owner. Fetching ahead is a chain with one request at a time,
 * where each answer starts the next, and loaderLocal() replaces the chain.
 */
#include "client/whiteboard/PageStore.h"

#include "client/core/StringUtil.h"
#include "platform/amf/Numbers.h"

#include <algorithm>

namespace parlobox {

namespace {

// 64 MiB; the cost of each entry is its size in bytes.
constexpr qsizetype CACHE_BYTES = 64 << 20;
/// The page count is a peer's word.
constexpr int MAX_PAGES_AHEAD = 500;

} // namespace

PageStore::PageStore(Http& http) : m_http(http), m_files(CACHE_BYTES) {}

void PageStore::load(const QString& url, QObject* owner, Progress onProgress, PictureLoader::Handler onDone) {
    if (const QByteArray* file = m_files.object(url))
        return decode(url, *file, owner, onDone);
    HttpRequest request;
    request.url = url;
    request.onProgress = std::move(onProgress);
    m_http.send(request, owner, [this, url, owner, onDone = std::move(onDone)](const HttpReply& reply) {
        // A failed request goes on as empty bytes, so it shares the path of a file that cannot be
        // decoded.
        decode(url, reply.ok ? reply.body : QByteArray(), owner, onDone);
    });
}

void PageStore::decode(const QString& url, const QByteArray& file, QObject* owner,
                       const PictureLoader::Handler& onDone) {
    // The file is captured by value because the cache may drop its entry while decoding runs. The
    // owner may vanish meanwhile too; the file is then still cached, but nobody is told.
    const auto deliver = [this, url, file, owner = QPointer(owner), onDone](const Picture& picture) {
        // Pages fetched ahead are cached undecoded, so a broken one shows up here. Removing it
        // lets the next load ask the network again.
        if (picture.isNull())
            m_files.remove(url);
        else
            keep(url, file);
        if (owner)
            onDone(picture);
    };
    m_decoder.decode(file, [deliver, inFlight = m_http.holdInFlight()](const Picture& picture) { deliver(picture); });
}

void PageStore::keep(const QString& url, const QByteArray& file) {
    // The cache takes ownership of the copy, and deletes it at once if it alone exceeds the limit.
    m_files.insert(url, new QByteArray(file), file.size());
}

void PageStore::loaderLocal(QStringList urls) {
    m_ahead = std::move(urls);
    m_bytesAhead = 0;
    m_fetchingAhead.cancel();
    fetchAhead();
}

void PageStore::fetchAhead() {
    // Pages already cached are skipped but count towards the budget of half the cache, 32 MiB.
    // Looking them up also marks them as recently used, which delays their eviction.
    while (!m_ahead.isEmpty() && m_files.contains(m_ahead.first()))
        m_bytesAhead += m_files.object(m_ahead.takeFirst())->size();
    // Far pages must not push the next ones out again.
    if (m_ahead.isEmpty() || m_bytesAhead > CACHE_BYTES / 2)
        return;
    const QString url = m_ahead.takeFirst();
    m_fetchingAhead = m_http.get(url, {}, this, [this, url](const HttpReply& reply) {
        if (reply.ok) {
            keep(url, reply.body);
            m_bytesAhead += reply.body.size();
        }
        // Runs after a failure too, so one missing page does not stop the rest.
        fetchAhead();
    });
}

void PageStore::clear() {
    // Stops the fetching first, or an answer still under way could refill the emptied cache.
    loaderLocal({});
    m_files.clear();
}

// For a path ending in "doc_3.jpg" with a count of 10, type ".jpg" and bufferPage 2, the result is
// the same path with "doc_4.jpg" and "doc_5.jpg". The list is empty on the last page or when the
// extension differs from the type.
QStringList PageStore::pagesAfter(const QString& filePath, int count, const QString& converType) const {
    const qsizetype numberAt = filePath.lastIndexOf('_') + 1;
    const int shown = toInt(toNumber(replaceFirst(filePath.mid(numberAt), converType, "")));
    if (filePath.mid(filePath.lastIndexOf('.')).toLower() != converType || shown < 1 || shown >= count)
        return {};
    QStringList pages;
    // With bufferPage at 0, page 3 of 10 wants min(7, 500) = 7 pages.
    const int wanted = std::min(count - shown, bufferPage > 0 ? bufferPage : MAX_PAGES_AHEAD);
    for (int ahead = 1; ahead <= wanted; ++ahead)
        pages.append(filePath.left(numberAt) + QString::number(shown + ahead) + converType);
    return pages;
}

} // namespace parlobox
