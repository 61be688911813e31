/*
 * Turns the program's arguments into one CommandLine value. A QCoreApplication must exist first,
 * since both the parser and the default folder depend on it.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QDir>

namespace parlobox {

CommandLine CommandLine::read(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription("The participant client of a live online classroom.");
    parser.addHelpOption();
    parser.addVersionOption();
    // The default folder is relative to the program: from /opt/demo/bin it becomes
    // /opt/demo/share/parlobox.
    parser.addOptions({
        {"app-dir", "Folder with webConfig.xml and the language files.", "dir",
         QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/parlobox")},
        {"camera", "A camera in place of the machine's: pattern, pattern:LABEL or a Y4M file. Repeatable.", "source"},
        {"microphone", "A microphone in place of the machine's: tone, tone:HERTZ or a WAV file. Repeatable.", "source"},
    });
    parser.addPositionalArgument("LAUNCH_TEXT", "Base64 of launch values, such as roomID=101&account=ann&lang=en_US.",
                                 "[LAUNCH_TEXT]");
    parser.process(arguments);

    // Several positional arguments are joined with commas into one launch text, and none gives an
    // empty one. A repeated app-dir counts with its last value, while cameras and microphones keep
    // all of theirs, in order.
    return {.appFolder = parser.value("app-dir"),
            .launchText = parser.positionalArguments().join(','),
            .media = {.cameras = parser.values("camera"), .microphones = parser.values("microphone")}};
}

} // namespace parlobox
