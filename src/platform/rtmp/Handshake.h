#pragma once

#include <QByteArray>

namespace parlobox::rtmp {

enum class Role { Client, Server };

/// The plain handshake: each side sends a version byte and a block, and echoes the other's block.
class Handshake {
public:
    explicit Handshake(Role role) : m_role(role) {}

    /// What this side sends before it has heard anything.
    QByteArray opening() const;
    /// Takes the other side's next bytes and gives our answer, if one is due.
    QByteArray feed(const QByteArray& bytes);

    bool hasFailed() const;
    bool isDone() const;
    /// The bytes that came after the handshake.
    QByteArray surplus() const;

private:
    Role m_role;
    QByteArray m_received;
};

} // namespace parlobox::rtmp
