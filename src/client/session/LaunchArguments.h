#pragma once

#include <QString>

namespace parlobox {

struct LaunchValues;

/// Reads a launch text into `launch`; values that it does not name are kept. Returns the language it asks for, or ""
/// when it names none that could be a language's folder.
QString getArgs(const QString& text, LaunchValues& launch);

/// Language codes become file paths.
bool isLanguageCode(const QString& text);

} // namespace parlobox
