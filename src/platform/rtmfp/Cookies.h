#pragma once

#include "platform/rtmfp/Wire.h"
#include "platform/system/Clock.h"

namespace parlobox::rtmfp {

/// Lets a responder answer hellos without remembering them: the initiator brings the proof back itself.
class Cookies {
public:
    enum class Verdict { Valid, OtherAddress, Invalid };

    explicit Cookies(const Clock& clock);

    QByteArray issue(const Address& initiator) const;
    Verdict check(const QByteArray& cookie, const Address& initiator) const;

private:
    QByteArray make(quint32 issuedAt, const Address& initiator) const;
    quint32 seconds() const;

    const Clock& m_clock;
    QByteArray m_secret;
};

} // namespace parlobox::rtmfp
