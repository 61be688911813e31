/*
 * Runs each operation as a QtKeychain job that makeJob() sets up and that then looks after itself.
 * Failures never reach the caller as such: a read turns them into an empty result, while a write
 * or removal only logs them.
 */
#include "platform/system/keyring/DesktopKeychain.h"

#include <QLoggingCategory>

#include <qt6keychain/keychain.h>

namespace parlobox {

namespace {

Q_LOGGING_CATEGORY(lcKeychain, "parlobox.keychain", QtInfoMsg)

/// A job has no parent and deletes itself: the keyring's library calls back into it and cannot be told to stop.
template <typename Job>
Job* makeJob(const QString& key) {
    auto* job = new Job("Parlobox");
    job->setKey(key);
    job->setInsecureFallback(false);
    // A missing entry is the ordinary answer for a key that was never stored, so it is not logged.
    QObject::connect(job, &Job::finished, job, [job] {
        if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
            qCInfo(lcKeychain).noquote() << "the keyring cannot be used:" << job->errorString();
    });
    return job;
}

} // namespace

void DesktopKeychain::read(const QString& key, QObject* owner, ReadHandler onRead) {
    auto* job = makeJob<QKeychain::ReadPasswordJob>(key);
    // With the owner as context, its destruction drops this callback while the job still runs to
    // its end.
    QObject::connect(job, &QKeychain::Job::finished, owner, [job, onRead = std::move(onRead)] {
        onRead(job->error() == QKeychain::NoError ? std::optional(job->textData()) : std::nullopt);
    });
    job->start();
}

void DesktopKeychain::write(const QString& key, const QString& secret) {
    auto* job = makeJob<QKeychain::WritePasswordJob>(key);
    job->setTextData(secret);
    job->start();
}

void DesktopKeychain::remove(const QString& key) {
    makeJob<QKeychain::DeletePasswordJob>(key)->start();
}

} // namespace parlobox
