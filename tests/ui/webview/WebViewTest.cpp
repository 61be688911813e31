#include "ui/webview/WebView.h"

#include "tests/support/GatedWebServer.h"
#include "tests/support/Testing.h"

#include <QSignalSpy>
#include <QTest>

namespace parlobox {
namespace {

using testing::ElementsAre;

/// The engine takes a while to start on a busy machine.
constexpr Milliseconds PATIENCE = 120s;

class WebPages : public testing::Test {
protected:
    WebPages() {
        view->addFunction("tell", [this](const QString& argument) { calls.append(argument); });
        view->resize(320, 240);
        view->show();
    }

    QString page(const QString& path, const QByteArray& html) {
        return server.serve(path, html, "text/html; charset=utf-8");
    }
    bool hears(const QString& text) {
        return waitUntil([&] { return calls.contains(text); }, PATIENCE);
    }
    QColor centre() { return view->grab().toImage().pixelColor(160, 120); }

    GatedWebServer server;
    QStringList calls;
    std::unique_ptr<WebView> view = std::make_unique<WebView>();
    QSignalSpy loaded{view.get(), &WebView::loaded};
    QSignalSpy failed{view.get(), &WebView::failed};
};

TEST_F(WebPages, APageIsShownAndCallsOurFunctionsFromItsFirstScript) {
    page("/next", "<script>tell('next')</script>");
    view->load(page("/", R"(<script>tell('课堂'); tell(7); tell()</script>
        <a href="/next" target="_blank" style="position: fixed; inset: 0; background: #00f"></a>)"));

    ASSERT_TRUE(waitUntil([&] { return calls.size() == 3 && !loaded.isEmpty(); }, PATIENCE));
    EXPECT_THAT(calls, ElementsAre("课堂", "7", ""));
    ASSERT_TRUE(waitUntil([&] { return centre() == Qt::blue; }, PATIENCE));

    QTest::mouseClick(view->windowHandle(), Qt::LeftButton);
    EXPECT_TRUE(hears("next"));
    EXPECT_EQ(failed.size(), 0);
}

TEST_F(WebPages, AFunctionMayDestroyTheViewAndCookiesOutliveIt) {
    view->addFunction("leave", [this](const QString&) { view.reset(); });
    view->load(page("/", "<script>document.cookie = 'user=ann'; leave(document.cookie); tell('late')</script>"));
    ASSERT_TRUE(waitUntil([&] { return !view; }, PATIENCE));

    view = std::make_unique<WebView>();
    view->addFunction("tell", [this](const QString& argument) { calls.append(argument); });
    view->load(page("/back", "<script>tell(document.cookie)</script>"));
    ASSERT_TRUE(hears("user=ann"));
    EXPECT_THAT(calls, ElementsAre("user=ann"));
}

TEST_F(WebPages, APageCannotLeaveTheWeb) {
    view->load(page("/", R"(<script>onload = () => {
        location = URL.createObjectURL(new Blob(["<script>tell('escaped')<\/script>"], {type: "text/html"}));
        setTimeout(tell, 500, "stayed");
    }</script>)"));
    ASSERT_TRUE(hears("stayed"));
    EXPECT_THAT(calls, ElementsAre("stayed"));
    EXPECT_EQ(failed.size(), 0);
}

TEST_F(WebPages, WhatCannotBeShownIsReportedWithoutItsAddress) {
    for (const QString& url :
         {QString(), QString("file:///etc/hostname"), QString("data:text/html,secret"),
          server.url("/missing?password=secret"), QString("http://127.0.0.1:1/?password=secret")}) {
        SCOPED_TRACE(url.toStdString());
        failed.clear();
        view->load(url);
        ASSERT_TRUE(waitUntil([&] { return !failed.isEmpty(); }, PATIENCE));
        EXPECT_FALSE(failed[0][0].toString().contains("secret"));
    }
    EXPECT_EQ(loaded.size(), 0);

    WebView bare({.plugin = "absent"});
    QSignalSpy bareFailed(&bare, &WebView::failed);
    bare.load(page("/", ""));
    ASSERT_TRUE(waitUntil([&] { return !bareFailed.isEmpty(); }));
    EXPECT_EQ(bareFailed[0][0].toString(), "the web view plugin is missing");
}

} // namespace
} // namespace parlobox
