/*
 * Turns the room's video setting, which comes in several text formats, into a play address, a
 * publish address and a list of lines. The results are cached in the model's connections, where a
 * filled address is used as it stands and an empty one is resolved again. Addresses are adapted to
 * the platform on their way out, so forget() has to come before a lookup for another room. The
 * chat address is worked out on each call and needs no forgetting.
 */
#include "client/session/MediaAddresses.h"

#include "client/core/Core.h"
#include "client/core/StringUtil.h"

namespace parlobox {

namespace {

struct VideoServers {
    QString play;
    QString publish;
    std::vector<LineOption> lines;
    bool isCluster = false;
};

QString firstEntry(const QString& list) {
    return list.section('|', 0, 0);
}

// Titles count from 1 behind a fixed zero: "C|D" gives the server text with "01" for C and with
// "02" for D.
std::vector<LineOption> numberedLines(const QString& list, const Lang& lang) {
    std::vector<LineOption> lines;
    for (const QString& url : list.split('|'))
        lines.push_back(
            {.title = lang.getString("Public_Server") + '0' + QString::number(lines.size() + 1), .rtmp = url});
    return lines;
}

/// "publish_A|B,playDNS_C|D". A part that lacks its prefix is taken as a plain list.
VideoServers cluster(const QString& value, const Lang& lang) {
    // For the value above, publishing goes to A, playing to C, and the lines are C and D; B is not
    // used.
    const QString playPart = replaceFirst(value.section(',', 1, 1), "playDNS_");
    return {.play = firstEntry(replaceFirst(playPart, "playAUTO_")),
            .publish = firstEntry(replaceFirst(value.section(',', 0, 0), "publish_")),
            .lines = numberedLines(playPart, lang),
            .isCluster = true};
}

/// "netLine_A|B|C".
VideoServers networkLines(const QString& value, const Lang& lang) {
    // Playing and publishing share the first address, A in the example, and all three become
    // lines.
    const QString list = replaceFirst(value, "netLine_");
    return {firstEntry(list), firstEntry(list), numberedLines(list, lang), true};
}

/// "One|A@Two|B".
VideoServers namedLines(const QString& value) {
    const QStringList groups = value.split('@');
    // A first group without a title is itself the address. In the example A serves for playing and
    // publishing, and the lines are One with A and Two with B.
    const QString url = groups.first().contains('|') ? groups.first().section('|', 1, 1) : groups.first();
    VideoServers servers{url, url};
    for (const QString& group : groups)
        servers.lines.push_back({.title = firstEntry(group), .rtmp = group.section('|', 1, 1)});
    return servers;
}

// The order of the tests decides: a value with both a comma and "@" is read as a cluster. The
// configured address stands in for an empty room value and is taken whole, without being split
// into lines.
VideoServers videoServers(const Core& core) {
    const QString value = core.model.room().rtmptVideo();
    if (value.contains(','))
        return cluster(value, core.lang);
    if (value.contains("netLine_"))
        return networkLines(value, core.lang);
    if (value.contains('@'))
        return namedLines(value);
    const QString url = value.isEmpty() ? core.model.webConfig.text("rtmptVideo") : value;
    return {url, url, {{.title = core.lang.getString("Public_Default"), .rtmp = url}}};
}

QString getRtmp(const QString& url, const QString& port) {
    if (url.startsWith("rtmp://") || !url.contains("//"))
        return url;
    const QString rest = url.section("//", 1);
    const QString authority = rest.section('/', 0, 0);
    return "rtmp://" + authority.section(':', 0, 0) + ':' + port + rest.sliced(authority.size());
}

QString withSlash(const QString& url) {
    return url.endsWith('/') ? url : url + '/';
}

} // namespace

QString MediaAddresses::getRtmptVideo() {
    Connections& connections = m_core.model.connections;
    if (connections.rtmptVideo.isEmpty()) {
        VideoServers servers = videoServers(m_core);
        connections.rtmptVideo = servers.play;
        connections.lineList = std::move(servers.lines);
        // The flag is only ever raised here; forget() lowers it.
        connections.isCluster = connections.isCluster || servers.isCluster;
    }
    // A cached address is converted too, which changes nothing once it is trimmed plain RTMP. The
    // closing slash is added to the returned copy, not to the cache.
    connections.rtmptVideo = forPlatform(connections.rtmptVideo);
    return withSlash(connections.rtmptVideo);
}

// Resolves on its own and leaves the lines and the cluster flag to getRtmptVideo().
QString MediaAddresses::getRtmptPublishVideo() {
    QString& cached = m_core.model.connections.rtmptPublishVideo;
    cached = forPlatform(cached.isEmpty() ? videoServers(m_core).publish : cached);
    return withSlash(cached);
}

QString MediaAddresses::getRtmptChat() const {
    const QString own = m_core.model.room().rtmptChat();
    return forPlatform(own.isEmpty() ? m_core.model.webConfig.text("rtmptChat") : own) + '/';
}

// The list of lines stays until the next play address is resolved and replaces it.
void MediaAddresses::forget() {
    Connections& connections = m_core.model.connections;
    connections.rtmptVideo.clear();
    connections.rtmptPublishVideo.clear();
    connections.isCluster = false;
}

QString MediaAddresses::forPlatform(const QString& url) const {
    if (m_core.model.currentPlatform != PLATFORM_IOS)
        return StringUtil::trim(url);
    const QString port = m_core.model.webConfig.cleanText("rtmpRecordPort");
    return getRtmp(StringUtil::trim(url), port.isEmpty() ? "1935" : port);
}

} // namespace parlobox
