#pragma once

#include "platform/http/Http.h"
#include "platform/http/PictureLoader.h"

#include <QCache>
#include <QStringList>

namespace parlobox {

/// Fetches the pictures of pages. It keeps their files and not their pixels, as PictureLoader would, so that a whole
/// document fits.
class PageStore : public QObject {
public:
    using Progress = std::function<void(qint64 done, qint64 total)>;

    explicit PageStore(Http& http);

    /// How many pages are fetched ahead of the one shown; 0 is all.
    int bufferPage = 0;

    /// `onDone` gets a null picture on failure. No handler runs before this call returns, nor once `owner` is gone.
    void load(const QString& url, QObject* owner, Progress onProgress, PictureLoader::Handler onDone);
    /// Fetches these one after the other, so as not to starve the videos, in place of those still waiting.
    void loaderLocal(QStringList urls);
    void clear();

    /// The addresses of the pages to fetch ahead of the page at `filePath`.
    QStringList pagesAfter(const QString& filePath, int count, const QString& converType) const;

private:
    void decode(const QString& url, const QByteArray& file, QObject* owner, const PictureLoader::Handler& onDone);
    void keep(const QString& url, const QByteArray& file);
    void fetchAhead();

    Http& m_http;
    QCache<QString, QByteArray> m_files;
    QStringList m_ahead;
    qsizetype m_bytesAhead = 0;
    HttpHandle m_fetchingAhead;
    /// Last, so that it waits for its thread before anything else is destroyed.
    PictureDecoder m_decoder{1};
};

} // namespace parlobox
