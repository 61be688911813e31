/*
 * Runs ffmpeg into a temporary folder and returns the finished file's bytes, as the folder is
 * deleted on return.
 */
#include "tests/support/Ffmpeg.h"

#include "tests/support/Spawn.h"
#include "tests/support/Testing.h"

#include <QProcess>
#include <QTemporaryDir>

#include <stdexcept>

namespace parlobox {

QByteArray makeMedia(const QString& extension, const QString& arguments) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("media." + extension);
    QProcess ffmpeg;
    // The path is added after the split, so spaces in it cannot break it into two arguments.
    startApart(ffmpeg, "ffmpeg", QProcess::splitCommand("-nostdin -v error " + arguments + " -threads 1") << path);
    if (!ffmpeg.waitForFinished(120'000) || ffmpeg.exitCode() != 0)
        throw std::runtime_error("ffmpeg failed: " + ffmpeg.readAllStandardError().toStdString());
    return readFile(path);
}

QString colourClip(double secondsEach) {
    // The first arg() fills every %1. With 0.5 each colour lasts 0.5 s and the tone 1.5 s.
    return QString("-filter_complex color=red:160x120:10:%1[r];color=lime:160x120:10:%1[g];color=blue:160x120:10:%1[b];"
                   "[r][g][b]concat=3;sine=440:d=%2 -g 5")
        .arg(secondsEach)
        .arg(3 * secondsEach);
}

} // namespace parlobox
