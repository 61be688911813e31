/*
 * Checks how an address or a manifest is turned into a source with a kind, and which sources may
 * be played. Both tests are tables of input and expected result, and need neither network nor
 * player.
 */
#include "platform/player/MediaSource.h"

#include "tests/support/Testing.h"

namespace parlobox {
namespace {

using Kind = MediaSource::Kind;

TEST(MediaSource, TheAddressDecidesTheKindAndWhetherItIsPlayed) {
    // The last part of the path decides: "clip.mp4" has an extension and is recorded, while the
    // dot in "v1.0" belongs to a directory and leaves "live" a live stream. Case counts in the
    // scheme ("RTMP:" is no stream) but not in the extension ("SONG.MP3" is audio). A kind is
    // given even to what is refused, such as a file: address or an rtmp: one without a host.
    const std::tuple<const char*, Kind, bool> cases[] = {
        {"rtmp://a.example/vod/clip.mp4", Kind::RecordedStream, true},
        {"rtmpt://a.example/v1.0/live", Kind::LiveStream, true},
        {"RTMP://a.example/app/live", Kind::Video, false},
        {"http://a.example/SONG.MP3", Kind::Audio, true},
        {"http://a.example/song.mp3?x=1", Kind::Video, true},
        {"https://a.example/photo.png", Kind::Image, true},
        {"http://a.example/list.f4m", Kind::Manifest, true},
        {"http://a.example/game.swf", Kind::Movie, false},
        {"file:///etc/clip.mp4", Kind::Video, false},
        {"rtmp:///live", Kind::LiveStream, false},
    };
    for (const auto& [url, kind, allowed] : cases) {
        EXPECT_EQ(MediaSource::fromUrl(url).kind, kind) << url;
        EXPECT_EQ(MediaSource::fromUrl(url).isAllowed(), allowed) << url;
    }
}

TEST(MediaSource, AManifestYieldsItsBestPlainRendition) {
    // Bitrate 9 beats 1, and "../hi.mp4" is resolved against /dir/list.f4m, which gives /hi.mp4. A
    // baseURL counts as a directory even without a final slash, so "songs" stays in the result,
    // and it may follow the media it applies to. The stream type outweighs the dot in "a.b".
    // Nothing results from fragmented media, from addresses that are all refused, or from XML that
    // is not well formed.
    const std::pair<QByteArray, std::optional<MediaSource>> cases[] = {
        {R"(<id>a</id><media url="low.flv" bitrate="1"/><media url="../hi.mp4" bitrate="9"><metadata/></media>)",
         MediaSource{"http://a.example/hi.mp4", Kind::Video}},
        {R"(<media url="a.mp3"/><baseURL>https://b.example/songs</baseURL>)",
         MediaSource{"https://b.example/songs/a.mp3", Kind::Audio}},
        {R"(<baseURL>rtmp://b.example/vod</baseURL><streamType>recorded</streamType><media url="mp4:clip"/>)",
         MediaSource{"rtmp://b.example/vod/mp4:clip", Kind::RecordedStream}},
        {R"(<streamType>live</streamType><media url="rtmpt://b.example/app/a.b"/>)",
         MediaSource{"rtmpt://b.example/app/a.b", Kind::LiveStream}},
        {R"(<bootstrapInfo id="b"/><media url="fragments" bootstrapInfoId="b"/>)", std::nullopt},
        {R"(<media url="file:///etc/a.mp4"/><media url="list.f4m"/><media url="a.swf"/>)", std::nullopt},
        {R"(<media url="a.mp4">)", std::nullopt},
    };
    for (const auto& [content, expected] : cases) {
        const QByteArray xml = R"(<manifest xmlns="urn:f4m">)" + content + "</manifest>";
        EXPECT_EQ(MediaSource::fromManifest(xml, "http://a.example/dir/list.f4m"), expected) << content.toStdString();
    }
}

} // namespace
} // namespace parlobox
