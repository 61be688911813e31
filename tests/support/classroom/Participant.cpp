/*
 * Plays a whole client and the user in front of it. The constructor hands the client its test
 * device, records its notices in public lists and starts the session; click(), type() and
 * screenshot() then act on the real window. That window is made on first use, and widget lookups
 * go through visibleWidgets(), which opens it if need be. Environment variables choose the default
 * language, the picture size and the picture folder.
 */
#include "tests/support/classroom/Participant.h"

#include "client/session/Session.h"
#include "tests/support/Testing.h"
#include "ui/session/UIMain.h"
#include "ui/toolkit/Theme.h"

#include <QAbstractButton>
#include <QDir>
#include <QInputMethodEvent>
#include <QTest>

namespace parlobox {

std::optional<QSize> requestedPictureSize() {
    // "1920x1080" gives 1920 by 1080; an unset variable, "1920" and "0x600" give none.
    const QStringList size = qEnvironmentVariable("PARLOBOX_SCREENSHOT_SIZE").split('x');
    bool hasWidth = false;
    bool hasHeight = false;
    if (size.size() != 2)
        return std::nullopt;
    const QSize parsed(size[0].toInt(&hasWidth), size[1].toInt(&hasHeight));
    if (!hasWidth || !hasHeight || parsed.isEmpty())
        return std::nullopt;
    return parsed;
}

QString defaultLanguage() {
    const QString language = qEnvironmentVariable("PARLOBOX_SCREENSHOT_LANG");
    return language.isEmpty() ? "en_US" : language;
}

// TestDevice is the first base, so the folder, clock, random source, media engine and keychain
// exist before Client is built on them, and outlast it.
Participant::Participant(Clock& clock, const ParticipantOptions& options, const Deployment& deployment, quint32 seed)
    : TestDevice(options.media.value_or(MediaOptions{.useSystemDevices = false}), seed),
      Client({.clock = clock,
              .networkClock = options.networkClock ? *options.networkClock : networkClock,
              .random = random,
              .media = media,
              .keychain = options.keychain ? *options.keychain : keychain,
              .appFolder = options.appFolder,
              .storeFolder = options.storeFolder.isEmpty() ? folder.path() : options.storeFolder,
              .device = options.device,
              .deployment = deployment,
              .player = options.player}) {
    // Connecting before the session starts records what startup says. m_listener is declared after
    // the lists and so destroyed before them, which cuts these connections before a late notice
    // could reach a dead list.
    const Notices* notices = &core.notices;
    QObject::connect(notices, &Notices::toast, &m_listener, [this](const QString& text) { toasts.append(text); });
    QObject::connect(notices, &Notices::systemLine, &m_listener,
                     [this](const QString& text) { systemLines.append(text); });
    QObject::connect(notices, &Notices::alert, &m_listener, [this](const Alert& alert) { alerts.push_back(alert); });
    QObject::connect(notices, &Notices::showYesAndNo, &m_listener,
                     [this](const QString& question, const std::function<void()>& yes) {
                         alerts.push_back({.msg = question, .yesResult = yes});
                     });
    QObject::connect(notices, &Notices::openInBrowser, &m_listener,
                     [this](const QUrl& url) { openedUrls.append(url); });
    QObject::connect(&session.exit, &Exit::quitRequested, &m_listener, [this] { hasQuit = true; });

    if (options.withWindow)
        window();
    // The options hold the launch values in the clear; they are handed over in Base64, and before
    // startup begins.
    session.doInvokeEvent(options.launch.toUtf8().toBase64());
    session.startup.start();
}

// Defined here because destroying m_window needs the complete UIMain, which the header only
// declares.
Participant::~Participant() = default;

UIMain& Participant::window() {
    if (!m_window) {
        theme::apply();
        m_window = std::make_unique<UIMain>(*this);
        if (const auto size = requestedPictureSize())
            m_window->resize(*size);
        m_window->show();
    }
    return *m_window;
}

void Participant::click(const QString& nameOrKey) {
    const QString caption = text(nameOrKey);
    for (QWidget* widget : visibleWidgets({})) {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        // Without the check for an empty caption, a key that has no text would match every button
        // without a label.
        const bool hasCaption =
            button && !caption.isEmpty() && (button->text() == caption || button->accessibleName() == caption);
        if (button && (button->objectName() == nameOrKey || hasCaption)) {
            // Check boxes and radio buttons react only on their mark and text.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
            return;
        }
    }
    ADD_FAILURE() << "No visible button " << nameOrKey.toStdString();
}

void Participant::type(const QString& name, const QString& text) {
    auto* field = find<QWidget>(name);
    ASSERT_NE(field, nullptr) << "No visible field " << name.toStdString();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    // Key clicks clear the old text, but the new one is committed as an input method would, so it
    // may hold characters that no key has, such as Chinese ones. Typing "xy" over "abc" leaves
    // "xy".
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QCoreApplication::sendEvent(field, &typed);
}

void Participant::screenshot(const QString& name) {
    const QString pictures = qEnvironmentVariable("PARLOBOX_SCREENSHOTS");
    if (pictures.isEmpty())
        return;
    // The picture follows the setting, and the test goes on at the size that it chose.
    const QSize testSize = window().size();
    const QSize size = requestedPictureSize().value_or(testSize);
    if (size != testSize) {
        window().resize(size);
        // Videos are scaled to their cells off this thread: give them time for a frame at the new size.
        QTest::qWait(300);
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(QDir().mkpath(pictures) && window().grab().save(pictures + '/' + name + ".png"));
    if (size != testSize) {
        window().resize(testSize);
        QCoreApplication::processEvents();
    }
}

QList<QWidget*> Participant::visibleWidgets(const QString& name) {
    window();
    // Posted events, such as pending layout requests, are delivered first, so that visibility is
    // judged on the current state. The search covers descendants, so the window itself is never in
    // the list.
    QCoreApplication::sendPostedEvents();
    auto widgets = window().findChildren<QWidget*>(name);
    widgets.removeIf([](const QWidget* widget) { return !widget->isVisible(); });
    return widgets;
}

} // namespace parlobox
