#pragma once

#include <QObject>

namespace parlobox::rtmp {

/// The bytes under RTMP: a TCP connection or an HTTP tunnel. It never emits from inside one of its own functions.
class Pipe : public QObject {
    Q_OBJECT

public:
    /// May be called while the pipe is still opening.
    virtual void write(const QByteArray& bytes) = 0;
    /// What was written is still delivered, also if the pipe is destroyed next.
    virtual void close() = 0;
    virtual qint64 backlog() const = 0;

signals:
    void received(const QByteArray& bytes);
    void closed(const QString& reason);
};

} // namespace parlobox::rtmp
