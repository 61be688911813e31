#pragma once

#include <QString>

namespace parlobox {

struct Core;

/// Works out the addresses of the three connections from the room's values and the configuration.
class MediaAddresses {
public:
    explicit MediaAddresses(Core& core) : m_core(core) {}

    /// The two video addresses end in "/" and are kept until forget(). Resolving the play address also lists the
    /// room's lines.
    QString getRtmptVideo();
    QString getRtmptPublishVideo();
    QString getRtmptChat() const;

    void forget();

private:
    /// Trims the address; on iOS, which cannot tunnel, also turns it into plain RTMP.
    QString forPlatform(const QString& url) const;

    Core& m_core;
};

} // namespace parlobox
