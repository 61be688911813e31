#pragma once

#include "platform/http/PictureLoader.h"
#include "platform/system/Observable.h"

#include <QObject>

#include <memory>

namespace parlobox {

struct Configuration;
class PageStore;

/// The picture under a board's drawing. It is empty, loading, shown or failed.
class PageImage : public QObject {
    Q_OBJECT

public:
    PageImage(PageStore& store, const Configuration& config) : m_store(store), m_config(config) {}

    Observable<bool> progressFlag;
    Observable<int> progressValue; ///< In percent.
    Observable<bool> errorImageFlag;

    /// Null unless a page is shown. It has an animation only if that is to be played.
    const Picture& picture() const { return m_picture; }
    /// In page coordinates; empty unless a page is shown.
    QRect bounds() const;

    void open(const QString& fileName, const QString& filePath, int count);
    /// Loads the last page again.
    void hitRefresh();
    /// Drops the page, or gives up loading it.
    void clear();

signals:
    void loaded();
    void pictureChanged();

private:
    void onLoaded(const Picture& picture);
    void onFailed();

    PageStore& m_store;
    const Configuration& m_config;
    Picture m_picture;
    QString m_fileName;
    QString m_filePath;
    int m_fileCount = 0;
    /// The name of the document that last had its one automatic retry.
    QString m_errorImageUrl;
    std::unique_ptr<QObject> m_loading;
};

} // namespace parlobox
