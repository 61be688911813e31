#pragma once

#include <QProcess>

namespace parlobox {

/// Does what `process.start(program, arguments)` does, from a thread of its own, and returns once the program runs
/// or has failed to. Qt runs a new child in its parent's memory until it is replaced by the program, so the thread
/// sanitizer's bookkeeping of the starting thread is changed under it, and that thread's locks go unseen from then
/// on. A thread that only starts the program and ends keeps every other thread's record true.
bool startApart(QProcess& process, const QString& program, const QStringList& arguments);

} // namespace parlobox
