/*
 * Drives a WebView against GatedWebServer instances and checks what crosses the bridge between
 * page scripts and C++ functions. Pages report back by calling tell, whose handler appends the
 * argument to calls. Tests wait until an expected entry arrives and then compare the whole list,
 * so a surplus call recorded by then fails them too. Failures reach the tests through signal
 * spies, which have to be connected before the load they observe.
 */
#include "ui/webview/WebView.h"

#include "tests/support/GatedWebServer.h"
#include "tests/support/Testing.h"

#include <QSignalSpy>
#include <QTest>

namespace parlobox {
namespace {

using testing::ElementsAre;
using testing::IsSupersetOf;

/// The engine takes a while to start on a busy machine.
constexpr Milliseconds PATIENCE = 120s;

class WebPages : public testing::Test {
protected:
    WebPages() {
        offerTell();
        // The size makes 160, 120 the middle of the view, the pixel that centre() samples.
        view->resize(320, 240);
        view->show();
    }

    // Kept apart from the constructor because a test that replaces the view must offer the
    // function to the new one before loading.
    void offerTell() {
        view->addFunction("tell", [this](const QString& argument) { calls.append(argument); });
        view->bridgeOrigin(server.url("/"));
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
    // Both spies stay bound to the first view; signals of a view created later by a test are not
    // recorded here.
    QSignalSpy loaded{view.get(), &WebView::loaded};
    QSignalSpy failed{view.get(), &WebView::failed};
};

TEST_F(WebPages, APageIsShownAndCallsOurFunctionsFromItsFirstScript) {
    page("/next", "<script>tell('next')</script>");
    // The link covers the whole viewport, so its blue shows when it is painted and a click in the
    // middle lands on it.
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
    // The call to tell after leave must not arrive, since its view is gone by then.
    view->load(page("/", "<script>document.cookie = 'user=ann'; leave(document.cookie); tell('late')</script>"));
    ASSERT_TRUE(waitUntil([&] { return !view; }, PATIENCE));

    view = std::make_unique<WebView>();
    offerTell();
    view->load(page("/back", "<script>tell(document.cookie)</script>"));
    ASSERT_TRUE(hears("user=ann"));
    EXPECT_THAT(calls, ElementsAre("user=ann"));
}

TEST_F(WebPages, APageCannotLeaveTheWeb) {
    // A blob URL carries the origin of the page that made it, so its script would pass for the
    // portal's own. The timer belongs to the first document, so "stayed" arrives only if that
    // document was not replaced.
    view->load(page("/", R"(<script>onload = () => {
        location = URL.createObjectURL(new Blob(["<script>tell('escaped')<\/script>"], {type: "text/html"}));
        setTimeout(tell, 500, "stayed");
    }</script>)"));
    ASSERT_TRUE(hears("stayed"));
    EXPECT_THAT(calls, ElementsAre("stayed"));
    EXPECT_EQ(failed.size(), 0);
}

// Each foreign document tries the function, the channel underneath it, and the event that carries a call, then says
// to its own server what it found.
TEST_F(WebPages, NeitherAForeignPageNorAForeignFrameReachesTheFunctions) {
    GatedWebServer foreign;
    // In the frame, parent is another origin and the access throws. In the top-level page, parent
    // is the window itself, and calling its undefined tell throws as well. Both therefore push
    // "walled".
    const QByteArray attack = R"(<script>
        const seen = [typeof tell, typeof qt];
        try { parent.tell("reached"); seen.push("parent") } catch (error) { seen.push("walled") }
        try { tell("reached") } catch (error) {}
        document.dispatchEvent(new CustomEvent("parlobox-bridge-call", {detail: '["tell", "reached"]'}));
        const done = fetch("/seen" + location.pathname + "/" + seen.join("-"));
    </script>)";
    // Waiting for done keeps the report from being cut off when the portal navigates away.
    foreign.serve("/frame", attack + "<script>done.then(() => parent.postMessage('done', '*'))</script>", "text/html");
    foreign.serve("/page",
                  attack + "<script>done.then(() => location = '" + server.url("/back").toUtf8() + "')</script>",
                  "text/html");
    page("/back", "<script>tell('back')</script>");
    // The steps form a chain: the frame reports and posts a message, the portal moves to the
    // foreign page, and that page reports and returns to /back. Hearing "back" thus means both
    // reports were made.
    view->load(page("/", "<script>tell(typeof qt); onmessage = () => location = '" + foreign.url("/page").toUtf8() +
                             "'</script><iframe src='" + foreign.url("/frame").toUtf8() + "'></iframe>"));

    ASSERT_TRUE(hears("back"));
    EXPECT_THAT(calls, ElementsAre("undefined", "back")) << "the channel is out of reach of the portal's script too";
    EXPECT_THAT(foreign.requestedPaths(),
                IsSupersetOf({"/seen/frame/undefined-undefined-walled", "/seen/page/undefined-undefined-walled"}));
    EXPECT_EQ(failed.size(), 0);
}

TEST_F(WebPages, EachPageRefusedTheBridgeIsLoggedByItsOriginAlone) {
    // Static because a message handler is a plain function pointer, so the lambda cannot capture a
    // local.
    static QStringList logged;
    logged.clear();
    const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
        if (QByteArrayView(context.category) == "parlobox.webview")
            logged.append(text);
    });
    GatedWebServer foreign;
    foreign.serve("/away",
                  "<script>onload = () => setTimeout(() => location = '" + server.url("/back").toUtf8() +
                      "', 100)</script>",
                  "text/html");
    page("/back", "<script>tell('back')</script>");
    view->load(foreign.url("/away?password=secret"));
    // The result is kept so that the previous handler is restored before an assertion can leave
    // the test.
    const bool cameBack = hears("back");
    qInstallMessageHandler(previous);

    ASSERT_TRUE(cameBack);
    // Drops the trailing slash, as an origin has no path.
    const QString origin = foreign.url("/").chopped(1);
    EXPECT_THAT(logged,
                ElementsAre("No bridge for a page of " + origin + " which is none of " + server.url("/").chopped(1)));
}

TEST_F(WebPages, WhatCannotBeShownIsReportedWithoutItsAddress) {
    for (const QString& url :
         {QString(), QString("file:///etc/hostname"), QString("data:text/html,secret"),
          server.url("/missing?password=secret"), QString("http://127.0.0.1:1/?password=secret")}) {
        SCOPED_TRACE(url.toStdString());
        // Without this, the wait would be satisfied by the failure of the previous address.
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
