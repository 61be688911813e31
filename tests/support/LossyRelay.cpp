#include "tests/support/LossyRelay.h"

#include <QNetworkDatagram>
#include <QVariant>

#include <utility>

namespace parlobox {

LossyRelay::Party& LossyRelay::partyAt(quint16 realPort) {
    // A std::map never moves its entries, so the socket captured below and the references held in
    // forward() survive the adding of parties.
    const auto [entry, isNew] = m_parties.try_emplace(realPort);
    QUdpSocket& standIn = entry->second.standIn;
    if (isNew) {
        if (!standIn.bind(QHostAddress::LocalHost, 0, QUdpSocket::DontShareAddress))
            qFatal("The relay found no free port");
        standIn.setSocketOption(QUdpSocket::ReceiveBufferSizeSocketOption, 1 << 20);
        QObject::connect(&standIn, &QUdpSocket::readyRead, &standIn, [this, &standIn, realPort] {
            while (standIn.hasPendingDatagrams()) {
                const QNetworkDatagram datagram = standIn.receiveDatagram();
                forward(datagram.data(), static_cast<quint16>(datagram.senderPort()), realPort);
            }
        });
    }
    return entry->second;
}

void LossyRelay::forward(const QByteArray& datagram, quint16 from, quint16 to) {
    Party& receiver = partyAt(to);
    receiver.bytes += datagram.size();
    if (m_random.fraction() < m_faults.lost) {
        ++m_counts.lost;
    } else if (receiver.heldBack.isEmpty() && m_random.fraction() < m_faults.reordered) {
        // At most one datagram is held per receiver. If A is held and B gets through, B arrives
        // before A; if B is lost, A waits for the next one, and without a successor it never
        // arrives.
        ++m_counts.reordered;
        receiver.heldBack = datagram;
        receiver.heldFrom = from;
    } else {
        partyAt(from).standIn.writeDatagram(datagram, QHostAddress::LocalHost, to);
        if (const QByteArray late = std::exchange(receiver.heldBack, {}); !late.isEmpty())
            partyAt(receiver.heldFrom).standIn.writeDatagram(late, QHostAddress::LocalHost, to);
    }
}

void LossyRelay::feedGarbage(quint16 realPort, int datagrams) {
    std::vector<quint16> others;
    for (const auto& [port, party] : m_parties)
        if (port != realPort)
            others.push_back(port);
    QUdpSocket& sender = partyAt(realPort).standIn;
    for (const quint16 port : others) {
        for (int count = 0; count < datagrams; ++count) {
            QByteArray junk(20 + m_random.below(1180), Qt::Uninitialized);
            for (char& byte : junk)
                byte = static_cast<char>(m_random.below(256));
            // This goes around forward(), so junk is neither lost nor held back, nor counted for
            // its receiver.
            sender.writeDatagram(junk, QHostAddress::LocalHost, port);
        }
    }
}

} // namespace parlobox
