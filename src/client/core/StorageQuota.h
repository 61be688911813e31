#pragma once

#include "platform/system/Observable.h"

#include <functional>

class QObject;

namespace parlobox {

class Notices;
class ProxyApi;
struct QmliveModelLocator;

/// The room's share of the file server, in megabytes. The figures change only with a readable answer.
class StorageQuota {
public:
    StorageQuota(const QmliveModelLocator& model, ProxyApi& proxy, Notices& notices)
        : m_model(model), m_proxy(proxy), m_notices(notices) {}

    /// Whether the room keeps an account that "checkDirSize" checks.
    bool isAccounted() const;
    /// Runs `allowed` once the server agrees to `fileSize` more, at once where the room sets no quota, and `refused`
    /// when it does not or the request fails. A refusal is shown only with `alertFlag`; a failed request shows nothing.
    void checkDirSize(QObject* owner, const std::function<void()>& allowed = {}, double fileSize = 0,
                      bool alertFlag = true, const std::function<void()>& refused = {});

    Observable<double> totalStorageSize;
    Observable<double> usedStorageSize;
    Observable<double> storageCycle;

private:
    const QmliveModelLocator& m_model;
    ProxyApi& m_proxy;
    Notices& m_notices;
};

} // namespace parlobox
