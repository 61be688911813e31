/*
 * Tells from an address what kind of media it names, and picks one playable rendition out of an
 * F4M manifest. The manifest is read to its end before anything is resolved, because the base
 * address and stream type may follow the renditions that depend on them. Each rendition then
 * becomes a source of its own, and the best allowed one wins.
 */
#include "platform/player/MediaSource.h"

#include "platform/http/Http.h"

#include <QUrl>
#include <QXmlStreamReader>

#include <vector>

namespace parlobox {

namespace {

using Kind = MediaSource::Kind;

constexpr std::pair<const char*, Kind> EXTENSIONS[] = {
    {".jpg", Kind::Image}, {".gif", Kind::Image}, {".png", Kind::Image},    {".swf", Kind::Movie},
    {".mp3", Kind::Audio}, {".wav", Kind::Audio}, {".f4m", Kind::Manifest},
};

bool isStreamAddress(const QString& url) {
    return url.startsWith("rtmp://") || url.startsWith("rtmpt://");
}

struct Manifest {
    struct Rendition {
        QString url;
        double bitrate = 0;
    };

    QString baseUrl;
    QString streamType;
    std::vector<Rendition> renditions;

    void readElement(QXmlStreamReader& reader);
    MediaSource resolve(const QString& url, const QString& manifestUrl) const;
};

// Each branch must leave the reader at the end of the current element, so that the loop in
// fromManifest goes on with its next sibling.
void Manifest::readElement(QXmlStreamReader& reader) {
    const QXmlStreamAttributes attributes = reader.attributes();
    if (reader.name() == u"baseURL") {
        baseUrl = reader.readElementText().trimmed();
    } else if (reader.name() == u"streamType") {
        streamType = reader.readElementText().trimmed();
    } else {
        // A rendition with bootstrap information is a sequence of fragments, which we do not play.
        if (reader.name() == u"media" && attributes.hasAttribute("url") && !attributes.hasAttribute("bootstrapInfoId"))
            renditions.push_back({attributes.value("url").toString(), attributes.value("bitrate").toDouble()});
        reader.skipCurrentElement();
    }
}

MediaSource Manifest::resolve(const QString& url, const QString& manifestUrl) const {
    const QString folder = baseUrl.isEmpty() || baseUrl.endsWith('/') ? baseUrl : baseUrl + '/';
    // A stream's name is joined as text, because one like "mp4:clip" would pass for an address.
    const QString joined = url.contains("://") ? url : folder + url;
    if (!isStreamAddress(joined))
        return MediaSource::fromUrl(QUrl(manifestUrl).resolved(folder).resolved(url).toString(QUrl::FullyEncoded));
    // A type that the manifest states outranks the guess that fromUrl makes from the name.
    if (streamType == "live" || streamType == "recorded")
        return {joined, streamType == "live" ? Kind::LiveStream : Kind::RecordedStream};
    return MediaSource::fromUrl(joined);
}

} // namespace

MediaSource MediaSource::fromUrl(const QString& url) {
    if (isStreamAddress(url))
        return {url, url.section('/', -1).contains('.') ? Kind::RecordedStream : Kind::LiveStream};
    for (const auto& [extension, kind] : EXTENSIONS)
        if (url.endsWith(extension, Qt::CaseInsensitive))
            return {url, kind};
    return {url, Kind::Video};
}

std::optional<MediaSource> MediaSource::fromManifest(const QByteArray& xml, const QString& manifestUrl) {
    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement() || reader.name() != u"manifest")
        return std::nullopt;
    Manifest manifest;
    while (reader.readNextStartElement())
        manifest.readElement(reader);
    if (reader.hasError())
        return std::nullopt;

    std::optional<MediaSource> best;
    double bestBitrate = 0;
    for (const auto& [url, bitrate] : manifest.renditions) {
        const MediaSource source = manifest.resolve(url, manifestUrl);
        // Of bitrates 300, 800 and 800 the second is taken, since a tie keeps the earlier one. A
        // missing bitrate counts as 0 and can still win when nothing else is allowed. Leaving out
        // manifests keeps one from leading to another.
        if (source.isAllowed() && source.kind != Kind::Manifest && (!best || bitrate > bestBitrate)) {
            best = source;
            bestBitrate = bitrate;
        }
    }
    return best;
}

bool MediaSource::isAllowed() const {
    if (isStream())
        return isStreamAddress(url) && !QUrl(url).host().isEmpty();
    return kind != Kind::Movie && Http::isWebAddress(url);
}

} // namespace parlobox
