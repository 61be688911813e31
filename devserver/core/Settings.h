#pragma once

#include "platform/amf/Value.h"

#include <chrono>
#include <optional>

namespace parlobox::devserver {

/// How the service answers. It is read at each request, so a change counts at once.
struct Settings {
    /// Start clients on the web portal in place of the login screen.
    bool portal = false;
    /// When set, the portal offers this room, and enters it when its user asks, with the account and password of the
    /// client's launch text.
    QString portalEnters;
    /// Whether clients encode their free texts twice.
    bool encodeChinese = true;
    /// The servlet's answer to "queueCnt".
    QString queueReply = "0|0";
    /// Replaces members of the `apk` and `ipa` elements of the version file.
    Object version;
    /// Replaces or adds keys of the served webConfig.xml.
    Object config;
    /// When set, every connect is rejected with this reason.
    std::optional<QString> chatRefusal;
    std::optional<QString> videoRefusal;
    /// Paces every media download, in bytes per second; 0 is full speed. A request's "rate" overrides it.
    qint64 mediaBytesPerSecond = 0;
    /// The longest request body taken; a longer one is refused before any of it is read. Room for the client's
    /// largest upload by default, and for its form around it.
    qint64 maxBodyBytes = qint64(256) << 20;
    /// How long the conversion of one upload may take in all, its PDF pages or its office document included; a
    /// converter that is still running then is killed, and the conversion has failed.
    std::chrono::milliseconds conversionTimeLimit = std::chrono::minutes(5);
    /// How many conversions run at once; the others wait their turn, in the order of their uploads, and their time
    /// limit counts from their start.
    int maxConversions = 2;
    /// The address space that each converter process may take: pdftoppm needs far less for a page at the size that
    /// clients show. LibreOffice may want more.
    qint64 conversionMemoryBytes = qint64(1) << 30;
    /// Visitor accounts outlive their stay in a room by this long, for a reconnect or a change of room.
    std::chrono::milliseconds visitorGrace = std::chrono::minutes(10);
    /// The most visitor accounts kept at once; beyond them, the one that has been out of every room the longest is
    /// forgotten, and while all are in rooms, a visitor's login is refused.
    int maxVisitors = 1000;
};

} // namespace parlobox::devserver
