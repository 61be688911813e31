// The reference for the client's start-up: an empty Qt window, which notes its first paint as the client notes its
// login screen's.

#include "platform/system/Stats.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class EmptyWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), palette().window());
        if (!std::exchange(m_isPainted, true))
            parlobox::stats::note("window-painted");
    }

private:
    bool m_isPainted = false;
};

} // namespace

int main(int argc, char** argv) {
    const QApplication application(argc, argv);
    EmptyWindow window;
    window.resize(1280, 768);
    window.show();
    return QApplication::exec();
}
