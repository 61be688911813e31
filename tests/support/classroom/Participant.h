#pragma once

#include "client/Client.h"
#include "client/core/Core.h"
#include "client/session/Environment.h"
#include "platform/media/MediaEngine.h"
#include "tests/support/FakeKeychain.h"

#include <QSize>
#include <QTemporaryDir>

#include <optional>

namespace parlobox {

/// The window size that PARLOBOX_SCREENSHOT_SIZE asks pictures to be taken at ("1920x1080"), if any.
std::optional<QSize> requestedPictureSize();

class UIMain;

/// The language of participants whose test names none: PARLOBOX_SCREENSHOT_LANG, or else en_US.
QString defaultLanguage();

struct ParticipantOptions {
    /// Launch values in the clear, such as "roomID=101&lang=zh_CN".
    QString launch = "lang=" + defaultLanguage();
    /// By default a test pattern and a tone of the participant's own.
    std::optional<MediaOptions> media;
    DeviceFacts device;
    /// Instead of folders of its own: to start again on an earlier participant's stores, or from damaged files.
    QString storeFolder;
    QString appFolder;
    /// Opens the window at once; otherwise Participant::window() does on first use.
    bool withWindow = false;
    /// A real keyring in place of the one in memory.
    Keychain* keychain = nullptr;
    /// The media player's engine; the default plays without a sound device.
    PluginPlayerOptions player{.useSoundDevice = false};
    /// Network time-outs on this clock in place of real time, so that a test can see a silent connection given up.
    Clock* networkClock = nullptr;
};

/// The machine that a participant sits at.
struct TestDevice {
    TestDevice(const MediaOptions& options, quint32 seed) : random(seed), media(options) {}

    QTemporaryDir folder;
    SystemClock networkClock;
    Random random;
    MediaEngine media;
    FakeKeychain keychain;
};

/// A whole client, and a record of what it told its user.
class Participant : public TestDevice, public Client {
public:
    Participant(Clock& clock, const ParticipantOptions& options, const Deployment& deployment, quint32 seed);
    ~Participant();

    QmliveModelLocator& model() { return core.model; }
    User& self() { return core.model.self(); }
    QString id() { return self().id(); }
    ViewState state() { return core.model.view.currentStateIndex(); }
    template <typename... Args>
    QString text(const QString& key, const Args&... args) {
        return core.lang.getStrings(key, args...);
    }

    /// The real window, offscreen.
    UIMain& window();
    /// The first visible widget of that type, and of that object name if one is given; null without one.
    template <typename Widget>
    Widget* find(const QString& name = {}) {
        for (QWidget* widget : visibleWidgets(name))
            if (auto* found = dynamic_cast<Widget*>(widget))
                return found;
        return nullptr;
    }
    /// Clicks the visible button with this object name, or with the text or accessible name of this language key.
    void click(const QString& nameOrKey);
    /// Replaces the text of the visible field of this object name, as typing would.
    void type(const QString& name, const QString& text);
    /// Saves a picture of the window into the folder that PARLOBOX_SCREENSHOTS names, if it is set. The picture
    /// is taken at the size that PARLOBOX_SCREENSHOT_SIZE gives ("1920x1080"); QT_SCALE_FACTOR sets the scale.
    void screenshot(const QString& name);

    QStringList toasts;
    QStringList systemLines;
    /// Message boxes, questions included; answer one by calling its `yesResult`.
    std::vector<Alert> alerts;
    QList<QUrl> openedUrls;
    bool hasQuit = false;

private:
    QList<QWidget*> visibleWidgets(const QString& name);

    QObject m_listener;
    std::unique_ptr<UIMain> m_window;
};

} // namespace parlobox
