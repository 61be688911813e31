/*
 * Builds the parts of the client's session and connects them with each other and with the
 * features. Control runs from start-up to an entry screen, from there or from the portal into an
 * entry, and on to the room once the chat is connected. The parts signal what happened, and the
 * connections made here decide who acts on it. Launch text is read into the model's launch data,
 * which the entry then uses.
 */
#include "client/session/Session.h"

#include "client/chat/Chat.h"
#include "client/core/Core.h"
#include "client/player/Player.h"
#include "client/rollcall/Rollcall.h"
#include "client/session/Environment.h"
#include "client/session/Features.h"
#include "client/session/LaunchArguments.h"
#include "client/sharing/Sharing.h"
#include "client/streams/Streams.h"
#include "client/streams/VideoModes.h"
#include "client/vote/Voting.h"
#include "client/wall/Wall.h"
#include "client/whiteboard/Whiteboard.h"

namespace parlobox {

Session::Session(Core& core, const Features& features, const Environment& environment)
    : screen(core.model, environment.device),
      startup(core, environment.appFolder),
      addresses(core),
      connections(core, addresses),
      portal(core),
      exit(core, connections, portal),
      entry(core, environment, addresses, connections, portal),
      serverSwitch(core, entry.underWay),
      loginForm(core, environment.keychain, entry, addresses, serverSwitch),
      versionCheck(core, exit),
      timers(core),
      rebuild(core, features, timers, screen),
      presence(core, features, timers),
      administration(core),
      lineSwitching(core, addresses, connections, features.wall),
      panels(core),
      appMenu(core.model, features.wall.polling),
      m_core(core) {
    // The constructor body runs after all the parts are built, so none of their constructors can
    // rely on this value being set here.
    core.model.deployment = environment.deployment;

    // Slots run in the order of connection, so the whiteboard settings are fetched before the
    // entry screen appears.
    connect(&startup, &Startup::finished, this, [&features] { features.whiteboard.toolbar.settings.getWBLSO(); });
    connect(&startup, &Startup::finished, this, &Session::showEntryScreen);
    connect(&portal, &Portal::liveRequested, this, &Session::enterFromPortal);
    // The way back belongs to the server that was left, so a switch discards it.
    connect(&serverSwitch, &ServerSwitch::switched, &portal, &Portal::forgetWayBack);
    Player* player = &features.player;
    // The player is also the context object, so the connection ends with it.
    connect(&portal, &Portal::demandRequested, player, [player](const QString& url) { player->playDemand(url); });
    connect(&connections, &ConnectionChain::chatConnected, this, &Session::showRoom);
    connect(&entry, &Entry::enteringRoom, &features.chat, &Chat::enterRoom);
    connect(&exit, &Exit::portraitRequested, &screen, &Screen::portrait);
    connect(&exit, &Exit::clearAccountAndPassword, &loginForm, &LoginForm::clearAccountAndPassword);

    CameraVideo* localVideo = &features.streams.localVideo;
    connect(&connections, &ConnectionChain::peerConnected, localVideo, &CameraVideo::publishIfNeeded);
    // The local video restarts only if it needs publishing at that moment; otherwise the signal
    // has no effect.
    connect(&connections, &ConnectionChain::republishDue, localVideo, [localVideo] {
        if (localVideo->checkNeedPublishMySelf())
            localVideo->restartLater();
    });
    connect(&connections, &ConnectionChain::replayDue, &features.wall, &Wall::replayAfterReconnect);
    connect(&connections, &ConnectionChain::replayDue, &features.sharing, &Sharing::replayAfterReconnect);
    connect(&appMenu, &AppMenu::voteRequested, &features.voting, &Voting::showVote);
    connect(&appMenu, &AppMenu::rollcallRequested, &features.rollcall, &Rollcall::showRollcallWin);
}

void Session::doInvokeEvent(const QString& launchText) {
    // getArgs() fills the launch data and returns what changeLang() needs, so both happen in this
    // one line.
    startup.changeLang(getArgs(launchText, m_core.model.launch));
    // If a room is already current, the view goes back to its initial state.
    if (m_core.model.live.currentRoom())
        m_core.model.view.currentStateIndex = STATE_VIEW_INITIALIZE;
}

void Session::showEntryScreen() {
    // The flag opens the login screen directly; otherwise the portal comes first. The version
    // check follows in either case.
    if (m_core.model.appData.upgradeIosFlag == 1)
        m_core.model.view.currentStateIndex = STATE_VIEW_LOGIN;
    else
        portal.showIe();
    versionCheck.start();
}

void Session::enterFromPortal(const QString& launchText) {
    startup.changeLang(getArgs(launchText, m_core.model.launch));
    // A user who is already known goes straight to the room; otherwise the login has to come
    // first.
    if (m_core.model.live.currentUser())
        entry.enterRoom(QString(m_core.model.launch.roomID()));
    else
        entry.login();
}

void Session::chooseFirstVideoMode() {
    QmliveModelLocator& model = m_core.model;
    const auto stored = m_core.stores.getLocalShareObj(model.config.settingLocalSOName());
    // Goes on only if settings are stored and their width is still empty, so a choice made earlier
    // is never overwritten.
    if (!stored || (*stored)["videoModeWitdh"] != "")
        return;
    // The configured width goes through getDefaultVideoModeWidth() first, and the height is
    // derived from its result, so the two match.
    const int width = getDefaultVideoModeWidth(model.webConfig.whole("defaultVideoModeWitdh"));
    const int height = getDefaultVideoModeHeight(width);
    model.settings.videoModeWitdh = width;
    model.settings.videoModeHeigth = height;
    // Stored under the same key that the test above reads, so the next connection finds the width
    // filled and leaves it alone.
    m_core.stores.storeSettings({{"videoModeWitdh", width}, {"videoModeHeigth", height}});
}

void Session::showRoom() {
    // The video mode is settled before the view changes, so the room opens with it in place.
    chooseFirstVideoMode();
    emit m_core.notices.closeToast();
    m_core.model.view.currentStateIndex = STATE_VIEW_ROOM;
}

} // namespace parlobox
