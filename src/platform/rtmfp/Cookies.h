#pragma once

#include "platform/rtmfp/Wire.h"
#include "platform/system/Clock.h"

#include <QSet>

#include <deque>

namespace parlobox::rtmfp {

/// Lets a responder answer hellos without remembering them: the initiator brings the proof back itself. Each cookie
/// is a new one, so that it can stand for one handshake.
class Cookies {
public:
    enum class Verdict { Valid, OtherAddress, Invalid };

    /// Enough for every cookie that the bound on key agreements lets a few hundred hosts spend in a cookie's life.
    static constexpr qsizetype MAX_SPENT = 16384;

    explicit Cookies(const Clock& clock);

    QByteArray issue(const Address& initiator) const;
    Verdict check(const QByteArray& cookie, const Address& initiator) const;
    /// Marks a valid cookie as used for its session. When more are in use than can be remembered, the oldest is
    /// forgotten.
    void spend(const QByteArray& cookie);
    bool isSpent(const QByteArray& cookie);

private:
    struct Spent {
        QByteArray cookie;
        quint32 issuedAt;
    };

    QByteArray make(const QByteArray& issue, const Address& initiator) const;
    quint32 seconds() const;
    void forgetExpired();

    const Clock& m_clock;
    QByteArray m_secret;
    QSet<QByteArray> m_spent;
    std::deque<Spent> m_spentInOrder;
};

} // namespace parlobox::rtmfp
