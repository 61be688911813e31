/*
 * Builds a video clip by painting numbered pictures and piping them raw into an ffmpeg process,
 * which encodes them to a temporary file. The file's bytes are read back before the temporary
 * folder goes away with the function.
 */
#include "tests/support/media/NumberedClip.h"

#include "platform/media/Pattern.h"
#include "tests/support/Spawn.h"
#include "tests/support/Testing.h"

#include <QProcess>
#include <QTemporaryDir>

#include <stdexcept>

namespace parlobox {

QByteArray NumberedClip::make(const QString& extension) const {
    const QTemporaryDir folder;
    const QString path = folder.filePath("clip." + extension);
    // Every frame a key frame would make seeking exact, but the pictures change little, so one a second will do.
    const QString arguments = QString("-nostdin -v error -f rawvideo -pix_fmt bgra -s %1x%2 -r %3 -i - %4 "
                                      "-c:v libx264 -preset veryfast -qp 12 -g %3 -pix_fmt yuv420p %5 -threads 1 -y")
                                  .arg(size.width())
                                  .arg(size.height())
                                  .arg(fps)
                                  .arg(audioArguments.isEmpty() ? QString() : audioArguments + " -shortest")
                                  // The index first, so that playing can start before the download ends.
                                  .arg(extension == "mp4" ? "-movflags +faststart" : "");
    QProcess ffmpeg;
    if (!startApart(ffmpeg, "ffmpeg", QProcess::splitCommand(arguments) << path))
        throw std::runtime_error("ffmpeg does not start");
    // A fraction of a frame is cut off: 2.55 seconds at 10 frames a second give 25 pictures.
    const int frames = int(seconds * fps);
    for (int frame = 0; frame < frames; ++frame) {
        // ffmpeg was told bgra, which is how ARGB32 lies in memory on a little-endian machine.
        // Four bytes a pixel leave no padding between rows, so a 160x120 picture is exactly 76,800
        // bytes.
        const QImage picture = pattern::paint(size, "clip", frame).convertToFormat(QImage::Format_ARGB32);
        ffmpeg.write(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes());
        ffmpeg.waitForBytesWritten(-1);
    }
    // The end of its input is what tells ffmpeg to finish the file, so waiting without this would
    // run into the timeout.
    ffmpeg.closeWriteChannel();
    if (!ffmpeg.waitForFinished(120'000) || ffmpeg.exitCode() != 0)
        throw std::runtime_error("ffmpeg failed: " + ffmpeg.readAllStandardError().toStdString());
    return readFile(path);
}

} // namespace parlobox
