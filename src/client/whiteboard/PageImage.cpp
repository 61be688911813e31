/*
 * Takes one page's picture from request to display and reports the state through observable flags.
 * open() clears the old page, then asks the store to load, which ends in onLoaded() or onFailed().
 * Success also sets the store fetching the pages that follow; failure triggers one automatic
 * retry.
 */
#include "client/whiteboard/PageImage.h"

#include "client/core/Configuration.h"
#include "client/whiteboard/PageStore.h"
#include "platform/amf/Numbers.h"

#include <algorithm>

namespace parlobox {

namespace {

/// The picture of a vote's result has no margin of its own.
constexpr QPoint VOTE_OFFSET(10, 10);

// Looks for the extension anywhere in the path, so a suffix after it does no harm.
bool isUploadedGif(const QString& path) {
    return path.contains("/fserver/uploads/", Qt::CaseInsensitive) && path.contains(".gif", Qt::CaseInsensitive);
}

} // namespace

QRect PageImage::bounds() const {
    return {m_filePath.contains("vote_") ? VOTE_OFFSET : QPoint(), m_picture.image.size()};
}

void PageImage::open(const QString& fileName, const QString& filePath, int count) {
    clear();
    m_fileName = fileName;
    m_filePath = filePath;
    m_fileCount = count;
    if (filePath.isEmpty())
        return;
    progressFlag = true;
    // Serves as the load's owner: destroying it in clear() silences the handlers, so a late answer
    // cannot replace a newer page.
    m_loading = std::make_unique<QObject>();
    const auto onProgress = [this](qint64 done, qint64 total) {
        if (total > 0)
            progressValue = int(std::min(done, total) * 100 / total);
    };
    m_store.load(filePath, m_loading.get(), onProgress,
                 [this](const Picture& picture) { picture.isNull() ? onFailed() : onLoaded(picture); });
}

// open() receives references to this object's own fields, so clear() must leave the name, path and
// count untouched.
void PageImage::hitRefresh() {
    if (!m_fileName.isEmpty())
        open(m_fileName, m_filePath, m_fileCount);
}

void PageImage::clear() {
    m_loading.reset();
    m_picture = {};
    progressFlag = false;
    progressValue = 0;
    errorImageFlag = false;
    emit pictureChanged();
}

void PageImage::onLoaded(const Picture& picture) {
    // Other pictures keep their still image and lose any animation.
    m_picture = isUploadedGif(m_filePath) ? picture : Picture{picture.image, {}};
    m_store.loaderLocal(m_store.pagesAfter(m_filePath, m_fileCount, m_config.converType));
    progressValue = 100;
    progressFlag = false;
    emit loaded();
    emit pictureChanged();
}

void PageImage::onFailed() {
    progressValue = 0;
    errorImageFlag = true;
    // The first failure records the name and loads again; the second finds the same name and
    // leaves the error showing. A failure of another document in between earns the first one a new
    // retry.
    if (!m_fileName.isEmpty() && std::exchange(m_errorImageUrl, m_fileName) != m_fileName)
        hitRefresh();
}

} // namespace parlobox
