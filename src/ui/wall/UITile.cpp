#include "ui/wall/UITile.h"

#include "client/core/Core.h"
#include "client/streams/Streams.h"
#include "client/wall/Wall.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/EmbedUtil.h"
#include "ui/toolkit/Icons.h"
#include "ui/toolkit/Layouts.h"

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QPainter>

namespace parlobox {

namespace {

constexpr int SIGN_SIZE = 20;
constexpr int CRAMPED_WIDTH = 100;
constexpr int ROOMY_WIDTH = 170;

/// The two faces of a switch, by icon and language key.
struct Switch {
    const char* name;
    const char* onIcon;
    const char* onKey;
    const char* offIcon;
    const char* offKey;
};

constexpr Switch PICTURE{"imgVideo", EmbedUtil::CONTROL_VIDEO, "UIVideo_HidePicture", EmbedUtil::CONTROL_VIDEO_CLOSE,
                         "UIVideo_ShowPicture"};
constexpr Switch SOUND{"imgSound", EmbedUtil::CONTROL_SOUND, "UIVideo_Mute", EmbedUtil::CONTROL_SOUND_CLOSE,
                       "UIVideo_Unmute"};
constexpr Switch OWN_CAMERA{"imgPublishVideo", EmbedUtil::CONTROL_VIDEO, "UIVideo_OwnCameraOff",
                            EmbedUtil::CONTROL_VIDEO_CLOSE, "UIVideo_OwnCameraOn"};
constexpr Switch OWN_MICROPHONE{"imgPublishAudio", EmbedUtil::CONTROL_MIC, "UIVideo_OwnMicOff",
                                EmbedUtil::CONTROL_MIC_CLOSE, "UIVideo_OwnMicOn"};
constexpr Switch REMOTE_MICROPHONE{"micPublishAudio", EmbedUtil::CONTROL_MIC, "UIVideo_RemoteMicOff",
                                   EmbedUtil::CONTROL_MIC_CLOSE, "UIVideo_RemoteMicOn"};

UIButton* makeSwitch(const Lang& lang, const Switch& faces, const std::function<bool()>& isOn,
                     std::function<void()> flip) {
    auto* button = new IconToggle({faces.onIcon, {lang, faces.onKey}},
                                  {faces.offIcon, {lang, faces.offKey}, theme::DANGER_TEXT}, isOn, UIButton::Overlay);
    button->setObjectName(faces.name);
    return button->onClick(std::move(flip));
}

} // namespace

UITile::UITile(const WallContext& context, Tile& tile, QWidget* parent)
    : VideoSurface(tile.minVideo, context.core.lang, parent), m_context(context), m_tile(tile) {}

void UITile::followTile() {
    observe(this, m_tile.minVideo.user, [this](const UserPtr& user) {
        setFocusPolicy(user ? Qt::TabFocus : Qt::NoFocus);
        renewButtons();
    });
    bindTo(this, [this] {
        setToolTip(m_tile.user() ? m_tile.user()->name().str() : QString());
        m_signs = m_tile.user() ? signs() : QStringList();
        update();
    });
}

QStringList UITile::signs() const {
    return m_tile.isOpenSound() ? QStringList() : QStringList{EmbedUtil::CONTROL_SOUND_CLOSE};
}

bool UITile::showsSelf() const {
    return m_context.core.model.isSelf(m_tile.user());
}

UITile::Buttons UITile::localToggles() {
    const Lang& lang = m_context.core.lang;
    Tile& tile = m_tile;
    return {makeSwitch(
                lang, PICTURE, [&tile] { return tile.isOpenVideo(); }, [&tile] { tile.setVideo(!tile.isOpenVideo()); }),
            makeSwitch(
                lang, SOUND, [&tile] { return tile.isOpenSound(); }, [&tile] { tile.setSound(!tile.isOpenSound()); })};
}

UITile::Buttons UITile::ownSwitches() {
    const Lang& lang = m_context.core.lang;
    const QmliveModelLocator& model = m_context.core.model;
    DeviceSettings& settings = m_context.streams.settings;
    const auto cameraOn = [&model] { return model.self().publishVideoFlag() == 0; };
    const auto microphoneOn = [&model] { return model.self().publishAudioFlag() == 0; };
    return {makeSwitch(lang, OWN_CAMERA, cameraOn, [&settings] { settings.setPublishVideo(); }),
            makeSwitch(lang, OWN_MICROPHONE, microphoneOn, [&settings] { settings.setPublishAudio(); })};
}

void UITile::addCameraSwitch(Buttons& buttons) {
    if (m_context.streams.devices.cameraNames().size() != 2)
        return;
    auto* button = new IconButton("arrow-repeat", {m_context.core.lang, "UIVideo_SwitchCamera"}, UIButton::Overlay);
    button->setObjectName("imgSwitchCamera");
    buttons.push_back(button->onClick([this] { m_context.streams.settings.doubleClickSelfVideo(); }));
}

void UITile::addRemoteMicrophone(Buttons& buttons) {
    const UserPtr user = m_tile.user();
    // A further camera has no microphone, and no client behind its id.
    if (m_context.core.model.self().roomAdmin() != 1 || user->id().str().contains(SUFFIX_CLONE))
        return;
    const auto isOn = [user] { return user->publishAudioFlag() == 0; };
    buttons.push_back(makeSwitch(m_context.core.lang, REMOTE_MICROPHONE, isOn,
                                 [this, user] { m_context.wall.toggleRemoteMicrophone(user); }));
}

void UITile::setButtonsPinned(bool pinned) {
    m_pinned = pinned;
    updateButtons();
}

void UITile::renewButtons() {
    dropButtons();
    updateButtons();
}

bool UITile::hasKeyboard() const {
    // A window gives its first control the focus unasked, which is no reason to cover a picture.
    return hasFocus() ? m_tabbedTo : m_buttons && m_buttons->isAncestorOf(QApplication::focusWidget());
}

void UITile::updateButtons() {
    if (!streamView() || !m_tile.user() || !(m_hovered || m_pinned || hasKeyboard()))
        dropButtons();
    else if (!m_buttons)
        showButtons(makeButtons());
}

void UITile::showButtons(const Buttons& buttons) {
    if (buttons.empty())
        return;
    m_buttons = new QWidget(this);
    QBoxLayout* bar = row({}, width() < CRAMPED_WIDTH ? 0 : theme::SPACE_TINY);
    m_buttons->setLayout(bar);
    QWidget* previous = this;
    for (UIButton* button : buttons) {
        bar->addWidget(button->sized(UIButton::Small));
        // A click must not leave the focus here, or the buttons would stay after the pointer has gone.
        button->setFocusPolicy(Qt::TabFocus);
        setTabOrder(std::exchange(previous, button), button);
    }
    connect(qApp, &QApplication::focusChanged, m_buttons, [this] { updateButtons(); });
    placeButtons();
    m_buttons->show();
    update();
}

void UITile::placeButtons() {
    m_buttons->adjustSize();
    m_buttons->move(width() - m_buttons->width() - cornerMargin(), cornerMargin());
}

void UITile::dropButtons() {
    if (QWidget* buttons = std::exchange(m_buttons, nullptr)) {
        disconnect(qApp, nullptr, buttons, nullptr);
        buttons->hide();
        // One of them may be what brought us here.
        buttons->deleteLater();
        update();
    }
}

int UITile::cornerMargin() const {
    return width() < ROOMY_WIDTH ? theme::SPACE_TINY : theme::SPACE_SMALL;
}

bool UITile::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
        m_hovered = event->type() == QEvent::Enter;
        updateButtons();
        break;
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        m_tabbedTo = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
        updateButtons();
        break;
    }
    case QEvent::Move:
    case QEvent::Resize:
        // The pointer tells of its coming and going, but not of a tile that moves away from under it, as one does
        // when the wall takes another grid: its buttons would stay, and be repainted with each of its frames.
        if (m_hovered && !rect().contains(mapFromGlobal(QCursor::pos()))) {
            m_hovered = false;
            updateButtons();
        }
        if (m_buttons)
            placeButtons();
        break;
    case QEvent::MouseButtonDblClick:
        m_tile.doubleClickVideo();
        return true;
    default:
        break;
    }
    return VideoSurface::event(event);
}

void UITile::paintOverlay(QPainter& painter) {
    VideoSurface::paintOverlay(painter);
    const bool ringed = m_tabbedTo && hasFocus();
    if (m_signs.isEmpty() && !ringed)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (ringed) {
        painter.setPen(QPen(theme::FOCUS, 2));
        painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), theme::RADIUS, theme::RADIUS);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::SCRIM);
    QRect sign(width() - SIGN_SIZE - cornerMargin(), cornerMargin(), SIGN_SIZE, SIGN_SIZE);
    for (const QString& icon : m_buttons ? QStringList() : m_signs) {
        painter.drawRoundedRect(sign, theme::RADIUS_SMALL, theme::RADIUS_SMALL);
        paintIcon(painter, sign, icon, theme::TEXT, theme::FONT_SMALL);
        sign.translate(-SIGN_SIZE - theme::SPACE_TINY, 0);
    }
    painter.restore();
}

} // namespace parlobox
