#include "tests/support/Spawn.h"

#include <QThread>

#include <future>
#include <memory>

namespace parlobox {

bool startApart(QProcess& process, const QString& program, const QStringList& arguments) {
    QThread* const home = process.thread();
    // The promise, unlike the thread's own end, is a hand-over that the sanitizer can see.
    std::promise<bool> started;
    const std::unique_ptr<QThread> starter(QThread::create([&] {
        process.start(program, arguments);
        const bool runs = process.waitForStarted();
        process.moveToThread(home);
        started.set_value(runs);
    }));
    process.moveToThread(starter.get());
    starter->start();
    const bool runs = started.get_future().get();
    starter->wait();
    return runs;
}

} // namespace parlobox
