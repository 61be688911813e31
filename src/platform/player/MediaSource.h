#pragma once

#include <QString>

#include <optional>

namespace parlobox {

struct MediaSource {
    enum class Kind { Video, Audio, Image, RecordedStream, LiveStream, Manifest, Movie };

    QString url;
    Kind kind = Kind::Video;

    /// Tells the kind from the address. The extension runs to the very end, so a query hides it.
    static MediaSource fromUrl(const QString& url);
    /// The best rendition that an F4M manifest names as a plain file or stream; none if it has only fragments.
    static std::optional<MediaSource> fromManifest(const QByteArray& xml, const QString& manifestUrl);

    bool isStream() const { return kind == Kind::RecordedStream || kind == Kind::LiveStream; }
    /// False for a movie, which is a program, and for any scheme but http, https, rtmp and rtmpt.
    bool isAllowed() const;

    bool operator==(const MediaSource&) const = default;
};

} // namespace parlobox
