#pragma once

#include "devserver/media/Peer.h"
#include "devserver/media/SharedObjects.h"
#include "platform/rtmp/ServedStream.h"
#include "platform/rtmp/Transport.h"
#include "platform/system/Clock.h"

#include <QHash>

#include <map>
#include <memory>

namespace parlobox::devserver {

class Application;

/// The server's side of one connection, from its connect command to its end.
class ClientConnection final : public Peer {
    Q_OBJECT

public:
    ClientConnection(rtmp::TransportPtr transport, const QHash<QString, Application*>& applications, Clock& clock);

    QString instance() const override { return m_instance; }
    void call(const QString& method, const List& args, Responder responder) override;
    void close() override;

    /// Empty before the connect command.
    const QString& applicationName() const { return m_applicationName; }

signals:
    /// The application has let go of this peer. Emitted from the event loop, so the receiver may delete it.
    void finished();

private:
    void receive(const rtmp::Message& message);
    /// What is wrong with the message; empty if nothing is.
    QString handle(const rtmp::Message& message);
    QString handleSharedObject(const rtmp::Message& message);
    void dispatch(const rtmp::Command& command);
    void admit(const rtmp::Command& request);
    void refuse(const rtmp::Command& request, const Object& info);
    bool manageStreams(const rtmp::Command& command);
    void createStream(const rtmp::Command& request, rtmp::LiveStreams& streams);
    void answer(const rtmp::Command& answer);
    void keepAlive();

    const QHash<QString, Application*>& m_applications;
    rtmp::TransportPtr m_transport;
    Timer m_connectTimer;
    /// A client that has said nothing for a while is pinged, and dropped after a minute; otherwise a half-open
    /// connection would hold its user's stream names and seat for ever.
    Timer m_keepAlive;
    int m_silentTicks = 0;
    QString m_applicationName;
    QString m_instance;
    /// Null until the client is accepted.
    Application* m_application = nullptr;
    rtmp::ObjectEncoding m_encoding = rtmp::ObjectEncoding::Amf0;
    rtmp::PendingCalls m_calls;
    SharedObjectUser m_sharedObjectUser;
    std::map<quint32, std::unique_ptr<rtmp::ServedStream>> m_streams;
    quint32 m_lastStreamId = 0;
    bool m_closed = false;
};

} // namespace parlobox::devserver
