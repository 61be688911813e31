/*
 * Gives the toolkit tests a shown window with theme, language, metrics, manual clock and pop-up
 * layer, ready before the test body starts. Helpers add widgets to it and send pointer input by
 * position and keys by focus.
 */
#pragma once

#include "client/core/Lang.h"
#include "client/core/Metrics.h"
#include "tests/support/ManualClock.h"
#include "tests/support/Testing.h"
#include "ui/toolkit/PopupLayer.h"
#include "ui/toolkit/Theme.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace parlobox {

/// A themed window of 800 by 600, in English, with its pop-up layer.
class ToolkitTest : public testing::Test {
protected:
    ToolkitTest() {
        theme::apply();
        for (const char* code : {"zh_CN", "en_US"})
            lang.addLang(readFile(sourcePath(QString("assets/lang/%1/%1.xml").arg(code))));
        window.resize(800, 600);
        window.show();
    }

    template <typename Widget>
    Widget* place(Widget* widget, const QRect& geometry) {
        // Qt hides a widget when its parent changes, so show() has to come after this. The window
        // then owns the widget.
        widget->setParent(&window);
        widget->setGeometry(geometry);
        widget->show();
        return widget;
    }

    // The pointer goes through the window system, in window coordinates, so that stacking and grabs count.
    void press(QPoint point) { QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, point); }
    void moveTo(QPoint point) { QTest::mouseMove(window.windowHandle(), point); }
    void release(QPoint point) { QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, point); }
    void drag(QPoint from, QPoint to) {
        press(from);
        moveTo(to);
        release(to);
    }
    void click(QPoint point) {
        press(point);
        release(point);
    }
    void click(const QWidget* widget) { click(centreOf(widget)); }
    QPoint centreOf(const QWidget* widget) const { return widget->mapTo(&window, widget->rect().center()); }
    // The key goes where the focus is, or to the window itself if nothing has it.
    void key(Qt::Key key) { QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, key); }

    Lang lang;
    ManualClock clock;
    QWidget window;
    Metrics metrics;
    // Declared last, since it is built on the window, language and metrics, which must outlive it.
    PopupLayer layer{window, lang, metrics};
};

} // namespace parlobox
