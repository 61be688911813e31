#pragma once

#include "platform/http/Http.h"

#include <QObject>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

namespace parlobox {

/// One request of Http, from its start to its handler. It deletes itself.
class HttpTransfer final : public QObject {
    Q_OBJECT

public:
    HttpTransfer(Http& http, Clock& clock, HttpRequest request, HttpHandler onDone);
    ~HttpTransfer() override;

    void start(QNetworkAccessManager& network);
    void cancel();
    bool isRunning() const { return m_inFlight != nullptr; }

private:
    /// Returns why the request cannot be sent, or nothing.
    QString open(QNetworkAccessManager& network);
    void watchForStall();
    void onSent(qint64 done, qint64 total);
    void onReceived();
    /// Returns why the bytes cannot be kept, or nothing.
    QString takeBytes();
    void onFinished();
    void finish(const QString& error);
    void dropReply();

    HttpRequest m_request;
    HttpHandler m_onDone;
    HttpReply m_result;
    std::shared_ptr<const void> m_inFlight;
    Clock& m_clock;
    Timer m_stall;
    Milliseconds m_lastProgress;
    qint64 m_received = 0;
    QNetworkReply* m_reply = nullptr;
    std::unique_ptr<QSaveFile> m_file;
};

} // namespace parlobox
