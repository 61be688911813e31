#pragma once

#include "platform/media/MediaEngine.h"

#include <QStringList>

namespace parlobox {

struct CommandLine {
    QString appFolder;
    QString launchText;
    MediaOptions media;

    /// Ends the program for --help, --version and arguments that it does not know.
    static CommandLine read(const QStringList& arguments);
};

} // namespace parlobox
