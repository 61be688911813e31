/*
 * Defines FFmpeg's functions under their own names, so that the rest of the program calls them as
 * if it were linked to the libraries. A call enters a wrapper made by FORWARD, which on its first
 * run asks symbol() for the real address, and symbol() gets the opened library from handle().
 * Later calls go straight through the address kept in the wrapper. The handles are shared by the
 * wrappers and the background loader, and a once-flag for each library lets them arrive in any
 * order and on any thread. A library or function that cannot be found ends the program.
 */
#include "platform/media/codec/AvLibraries.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <QtGlobal>

#include <dlfcn.h>

#include <array>
#include <mutex>
#include <thread>

// The functions of FFmpeg that this program calls, each resolving its library's own on first call. The program is not
// linked against the libraries, so that the loader does not open them and their dependencies at start.

namespace parlobox::media {

namespace {

// The values index NAMES and the two arrays in handle(). LIBRARIES is their count, so a new
// library goes before it and gets its name at the same place in NAMES.
enum Library { AVUTIL, AVCODEC, SWRESAMPLE, SWSCALE, LIBRARIES };

// The major version comes from the headers this was compiled with, since another major version may
// lay out its structures differently. With a LIBAVCODEC_VERSION_MAJOR of 60, the neighbouring
// literals join to "libavcodec.so.60".
constexpr std::array<const char*, LIBRARIES> NAMES{"libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
                                                   "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
                                                   "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR),
                                                   "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR)};

// Opens the library on the first request and returns the same handle from then on. It is never
// closed, so the addresses that the wrappers keep stay valid until the program ends.
void* handle(Library library) {
    // One flag for each library, so that a thread that needs one does not wait while another
    // thread opens a different one.
    static std::array<std::once_flag, LIBRARIES> opened;
    static std::array<void*, LIBRARIES> handles{};
    // Threads that come while the library is being opened wait here until it is done. That also
    // makes the handle written inside visible to them, so the read below needs no lock.
    std::call_once(opened[library], [library] {
        // RTLD_NOW resolves the library's own undefined functions here, so that a broken
        // installation shows at once and not in the middle of a stream. RTLD_LOCAL keeps its names
        // from serving libraries that are opened later.
        handles[library] = dlopen(NAMES[library], RTLD_NOW | RTLD_LOCAL);
        if (!handles[library])
            qFatal("Cannot load %s: %s", NAMES[library], dlerror());
    });
    return handles[library];
}

// Never returns null, so the wrappers call the result unchecked.
void* symbol(Library library, const char* name) {
    // Searching by handle looks only in that library and its dependencies. A search of the whole
    // program could find the wrapper of the same name, which would then call itself.
    void* found = dlsym(handle(library), name);
    if (!found)
        qFatal("%s has no %s", NAMES[library], name);
    return found;
}

} // namespace

// Returns at once. A wrapper called in the meantime waits in handle() for its own library at most,
// or opens it itself if this thread has not come to it yet.
void loadAvLibrariesInBackground() {
    // The thread can be detached because it captures nothing and leaves its results in the statics
    // of handle(). It only opens the libraries; each function is still looked up at its first
    // call. A missing library ends the program from here, even if no stream is ever played.
    std::thread([] {
        for (int library = 0; library < LIBRARIES; ++library)
            handle(Library(library));
    }).detach();
}

} // namespace parlobox::media

using parlobox::media::symbol;
using enum parlobox::media::Library;

// The header's declaration fixes each one's type, so a wrong parameter list here does not compile. The parameters are
// named for this file, not as each header names them.
// NOLINTBEGIN(readability-inconsistent-declaration-parameter-name)
#define FORWARD(library, result, name, parameters, arguments)                                                          \
    extern "C" result name parameters {                                                                                \
        static const auto function = reinterpret_cast<decltype(&name)>(symbol(library, #name));                        \
        return function arguments;                                                                                     \
    }

// This line becomes a function av_buffer_allocz(size_t size) whose static pointer is set once,
// even if several threads make the first call together, from symbol(AVUTIL, "av_buffer_allocz").
// Parameters and arguments each stand in brackets of their own, so that their commas do not split
// them into more macro arguments. An FFmpeg function newly used anywhere in the program needs a
// line here, under the library that exports it, or the program does not link.
FORWARD(AVUTIL, AVBufferRef*, av_buffer_allocz, (size_t size), (size))
FORWARD(AVUTIL, int, av_buffer_is_writable, (const AVBufferRef* buffer), (buffer))
FORWARD(AVUTIL, AVBufferRef*, av_buffer_pool_get, (AVBufferPool * pool), (pool))
FORWARD(AVUTIL, AVBufferPool*, av_buffer_pool_init, (size_t size, AVBufferRef* (*allocate)(size_t)), (size, allocate))
FORWARD(AVUTIL, void, av_buffer_pool_uninit, (AVBufferPool * *pool), (pool))
FORWARD(AVUTIL, void, av_channel_layout_default, (AVChannelLayout * layout, int channels), (layout, channels))
FORWARD(AVUTIL, AVRational, av_d2q, (double value, int max), (value, max))
FORWARD(AVUTIL, AVFrame*, av_frame_alloc, (), ())
FORWARD(AVUTIL, int, av_frame_apply_cropping, (AVFrame * frame, int flags), (frame, flags))
FORWARD(AVUTIL, AVFrame*, av_frame_clone, (const AVFrame* frame), (frame))
FORWARD(AVUTIL, void, av_frame_free, (AVFrame * *frame), (frame))
FORWARD(AVUTIL, int, av_frame_get_buffer, (AVFrame * frame, int align), (frame, align))
FORWARD(AVUTIL, void, av_frame_unref, (AVFrame * frame), (frame))
FORWARD(AVUTIL, int, av_image_fill_arrays,
        (uint8_t* data[4], int lines[4], const uint8_t* source, AVPixelFormat format, int width, int height, int align),
        (data, lines, source, format, width, height, align))
FORWARD(AVUTIL, int, av_image_get_buffer_size, (AVPixelFormat format, int width, int height, int align),
        (format, width, height, align))
FORWARD(AVUTIL, void*, av_mallocz, (size_t size), (size))
FORWARD(AVUTIL, int, av_opt_set, (void* object, const char* name, const char* value, int flags),
        (object, name, value, flags))
FORWARD(AVUTIL, int, av_opt_set_double, (void* object, const char* name, double value, int flags),
        (object, name, value, flags))
FORWARD(AVUTIL, int, av_opt_set_int, (void* object, const char* name, int64_t value, int flags),
        (object, name, value, flags))

FORWARD(AVCODEC, int, av_new_packet, (AVPacket * packet, int size), (packet, size))
FORWARD(AVCODEC, AVPacket*, av_packet_alloc, (), ())
FORWARD(AVCODEC, void, av_packet_free, (AVPacket * *packet), (packet))
FORWARD(AVCODEC, void, av_packet_unref, (AVPacket * packet), (packet))
FORWARD(AVCODEC, void, av_parser_close, (AVCodecParserContext * parser), (parser))
FORWARD(AVCODEC, AVCodecParserContext*, av_parser_init, (int codec), (codec))
FORWARD(AVCODEC, int, av_parser_parse2,
        (AVCodecParserContext * parser, AVCodecContext* context, uint8_t** out, int* outSize, const uint8_t* in,
         int inSize, int64_t pts, int64_t dts, int64_t position),
        (parser, context, out, outSize, in, inSize, pts, dts, position))
FORWARD(AVCODEC, void, avcodec_align_dimensions2, (AVCodecContext * context, int* width, int* height, int* aligns),
        (context, width, height, aligns))
FORWARD(AVCODEC, AVCodecContext*, avcodec_alloc_context3, (const AVCodec* codec), (codec))
FORWARD(AVCODEC, int, avcodec_default_get_buffer2, (AVCodecContext * context, AVFrame* frame, int flags),
        (context, frame, flags))
FORWARD(AVCODEC, const AVCodec*, avcodec_find_decoder, (AVCodecID codec), (codec))
FORWARD(AVCODEC, const AVCodec*, avcodec_find_decoder_by_name, (const char* name), (name))
FORWARD(AVCODEC, const AVCodec*, avcodec_find_encoder, (AVCodecID codec), (codec))
FORWARD(AVCODEC, const AVCodec*, avcodec_find_encoder_by_name, (const char* name), (name))
FORWARD(AVCODEC, void, avcodec_free_context, (AVCodecContext * *context), (context))
FORWARD(AVCODEC, int, avcodec_open2, (AVCodecContext * context, const AVCodec* codec, AVDictionary** options),
        (context, codec, options))
FORWARD(AVCODEC, int, avcodec_receive_frame, (AVCodecContext * context, AVFrame* frame), (context, frame))
FORWARD(AVCODEC, int, avcodec_receive_packet, (AVCodecContext * context, AVPacket* packet), (context, packet))
FORWARD(AVCODEC, int, avcodec_send_frame, (AVCodecContext * context, const AVFrame* frame), (context, frame))
FORWARD(AVCODEC, int, avcodec_send_packet, (AVCodecContext * context, const AVPacket* packet), (context, packet))

FORWARD(SWRESAMPLE, int, swr_alloc_set_opts2,
        (SwrContext * *context, AVChannelLayout* outLayout, AVSampleFormat outFormat, int outRate,
         AVChannelLayout* inLayout, AVSampleFormat inFormat, int inRate, int logOffset, void* logContext),
        (context, outLayout, outFormat, outRate, inLayout, inFormat, inRate, logOffset, logContext))
FORWARD(SWRESAMPLE, int, swr_convert,
        (SwrContext * context, uint8_t** out, int outCount, const uint8_t** in, int inCount),
        (context, out, outCount, in, inCount))
FORWARD(SWRESAMPLE, void, swr_free, (SwrContext * *context), (context))
FORWARD(SWRESAMPLE, int, swr_get_out_samples, (SwrContext * context, int samples), (context, samples))
FORWARD(SWRESAMPLE, int, swr_init, (SwrContext * context), (context))

FORWARD(SWSCALE, void, sws_freeContext, (SwsContext * context), (context))
FORWARD(SWSCALE, SwsContext*, sws_getCachedContext,
        (SwsContext * context, int fromWidth, int fromHeight, AVPixelFormat fromFormat, int toWidth, int toHeight,
         AVPixelFormat toFormat, int flags, SwsFilter* fromFilter, SwsFilter* toFilter, const double* parameters),
        (context, fromWidth, fromHeight, fromFormat, toWidth, toHeight, toFormat, flags, fromFilter, toFilter,
         parameters))
FORWARD(SWSCALE, int, sws_scale,
        (SwsContext * context, const uint8_t* const from[], const int fromLines[], int top, int height,
         uint8_t* const to[], const int toLines[]),
        (context, from, fromLines, top, height, to, toLines))
// NOLINTEND(readability-inconsistent-declaration-parameter-name)
