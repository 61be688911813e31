#include "platform/player/mpv/MpvCore.h"

#include <mpv/stream_cb.h>

#include <algorithm>
#include <clocale>
#include <vector>

namespace parlobox::player {

namespace {

using Option = std::pair<const char*, const char*>;

constexpr Option OPTIONS[] = {
    // Media comes from other participants, so it must not run anything or lead to any other file or address.
    {"config", "no"},
    {"load-scripts", "no"},
    {"ytdl", "no"},
    {"osc", "no"},
    {"load-stats-overlay", "no"},
    {"load-osd-console", "no"},
    {"load-auto-profiles", "no"},
    {"autoload-files", "no"},
    {"access-references", "no"},
    {"demuxer", "lavf"},
    {"demuxer-lavf-o", "format_whitelist=[flv,live_flv,mov,mp3,wav]"},
    // The picture alone, in software. That renderer cannot rotate.
    {"vo", "libmpv"},
    {"profile", "sw-fast"},
    {"video-rotate", "no"},
    {"osd-level", "0"},
    {"sid", "no"},
    {"audio-display", "no"},
    {"audio-client-name", "Parlobox"},
    // The cache is what reports a lack of data. It can be small, since a downloaded file stays on the disk.
    {"cache", "yes"},
    {"demuxer-max-bytes", "16MiB"},
    {"demuxer-max-back-bytes", "8MiB"},
    {"pause", "yes"},
    {"keep-open", "yes"},
    {"keep-open-pause", "no"},
};

constexpr char FILE_PROTOCOL[] = "download";

struct FileCursor {
    ByteSource& file;
    qint64 offset = 0;

    static FileCursor& of(void* cookie) { return *static_cast<FileCursor*>(cookie); }

    qint64 read(char* buffer, qint64 size) {
        const qint64 count = file.read(offset, buffer, size);
        offset += std::max<qint64>(count, 0);
        return count;
    }
    qint64 seek(qint64 target) { return file.canJumpTo(target) ? offset = target : qint64(MPV_ERROR_GENERIC); }
};

int openFile(void* file, char*, mpv_stream_cb_info* info) {
    info->cookie = new FileCursor{*static_cast<ByteSource*>(file)};
    info->read_fn = [](void* cookie, char* buffer, uint64_t size) -> int64_t {
        return FileCursor::of(cookie).read(buffer, static_cast<qint64>(size));
    };
    info->seek_fn = [](void* cookie, int64_t offset) -> int64_t { return FileCursor::of(cookie).seek(offset); };
    info->size_fn = [](void* cookie) -> int64_t { return FileCursor::of(cookie).file.size(); };
    info->close_fn = [](void* cookie) { delete &FileCursor::of(cookie); };
    return 0;
}

} // namespace

std::unique_ptr<MpvCore> MpvCore::start(const EngineRequest& request, std::function<void()> onImage) {
    // libmpv refuses any other numeric locale, and Qt has adopted the user's.
    std::setlocale(LC_NUMERIC, "C");
    auto core = std::make_unique<MpvCore>();
    core->m_handle = mpv_create();
    core->m_file = request.file;
    if (!core->m_handle || !core->configure(request) || mpv_initialize(core->m_handle) < 0 ||
        !core->startRenderer(std::move(onImage)))
        return nullptr;
    if (request.file)
        mpv_stream_cb_add_ro(core->m_handle, FILE_PROTOCOL, request.file.get(), openFile);
    core->command({"loadfile", request.file ? QByteArray(FILE_PROTOCOL) + "://" : request.streamUrl.toUtf8()});
    return core;
}

MpvCore::~MpvCore() {
    m_renderer.reset();
    mpv_terminate_destroy(m_handle);
}

void MpvCore::command(const QByteArrayList& words) {
    std::vector<const char*> arguments;
    for (const QByteArray& word : words)
        arguments.push_back(word.constData());
    arguments.push_back(nullptr);
    mpv_command_async(m_handle, 0, arguments.data());
}

bool MpvCore::configure(const EngineRequest& request) {
    std::vector<Option> options(std::begin(OPTIONS), std::end(OPTIONS));
    options.emplace_back("ao", request.useSoundDevice ? "pulse,alsa,null" : "null");
    options.emplace_back("force-seekable", request.live ? "no" : "yes");
    if (!request.file)
        options.emplace_back("stream-lavf-o", request.live ? "rtmp_live=live" : "rtmp_live=recorded");
    // Probing a live stream takes real time, by which it would lag for good.
    if (request.live)
        options.emplace_back("demuxer-lavf-analyzeduration", "1");
    return std::ranges::all_of(options, [this](const Option& option) {
        // An option is unknown only where the library was built without the feature that it turns off.
        const int result = mpv_set_option_string(m_handle, option.first, option.second);
        return result >= 0 || result == MPV_ERROR_OPTION_NOT_FOUND;
    });
}

bool MpvCore::startRenderer(std::function<void()> onImage) {
    char api[] = MPV_RENDER_API_TYPE_SW;
    mpv_render_param parameters[] = {{MPV_RENDER_PARAM_API_TYPE, api}, {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context* context = nullptr;
    if (mpv_render_context_create(&context, m_handle, parameters) < 0)
        return false;
    m_renderer = std::make_unique<Renderer>(context, std::move(onImage));
    return true;
}

} // namespace parlobox::player
