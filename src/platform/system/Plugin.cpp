/*
 * Turns a plugin's name into a path near the program's folder, loads that library and returns one
 * function's address.
 */
#include "platform/system/Plugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QLoggingCategory>

namespace parlobox {

namespace {

Q_LOGGING_CATEGORY(lcPlugin, "parlobox.plugin", QtInfoMsg)

} // namespace

QFunctionPointer resolvePlugin(const QString& name, const char* function) {
    // A program in /opt/app/bin asking for "x" gets /opt/app/lib/parlobox/x.so.
    QLibrary library(QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../lib/parlobox/" + name + ".so"));
    library.setLoadHints(QLibrary::PreventUnloadHint);
    const QFunctionPointer resolved = library.resolve(function);
    if (!resolved)
        qCWarning(lcPlugin).noquote() << library.errorString();
    return resolved;
}

} // namespace parlobox
