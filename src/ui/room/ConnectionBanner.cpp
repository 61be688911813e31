/*
 * Watches the room's connections and shows a spinner with one line of text while one of them is
 * down. The key chosen in troubleKey drives both the caption and the visibility, and paintEvent
 * fills the strip behind them.
 */
#include "ui/room/ConnectionBanner.h"

#include "client/core/Core.h"
#include "ui/toolkit/Indicators.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Layouts.h"

#include <QBoxLayout>
#include <QPainter>

namespace parlobox {

namespace {

/// Null while all is well.
const char* troubleKey(const QmliveModelLocator& model) {
    const Connections& connections = model.connections;
    if (!model.live.currentRoom())
        return nullptr;
    // The first failing connection wins: with chat and video both down, the chat key is returned.
    if (!connections.chatConnectOK())
        return "UIRoom_RestoringChat";
    if (!connections.videoConnectOK())
        return "UIRoom_RestoringVideo";
    return connections.publishVideoConnectOK() ? nullptr : "UIRoom_RestoringPublish";
}

} // namespace

ConnectionBanner::ConnectionBanner(const Core& core, QWidget* parent) : QWidget(parent) {
    auto* text = new Label({}, Label::Strong);
    setLayout(row({Stretch{}, new Spinner(theme::ICON), text, Stretch{}}));
    setFixedHeight(theme::CONTROL_HEIGHT);
    observe(
        this, [&core] { return troubleKey(core.model); },
        [this, text, &core](const char* key) {
            // A null key has no text, so the old caption stays while the strip is hidden.
            if (key)
                text->setCaption({core.lang, key});
            setVisible(key != nullptr);
        });
}

void ConnectionBanner::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), theme::ACCENT_SOFT);
}

} // namespace parlobox
