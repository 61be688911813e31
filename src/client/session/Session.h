#pragma once

#include "client/session/AppMenu.h"
#include "client/session/ConnectionChain.h"
#include "client/session/Entry.h"
#include "client/session/Exit.h"
#include "client/session/LineSwitching.h"
#include "client/session/LoginForm.h"
#include "client/session/MediaAddresses.h"
#include "client/session/Panels.h"
#include "client/session/Portal.h"
#include "client/session/Presence.h"
#include "client/session/RoomAdministration.h"
#include "client/session/RoomRebuild.h"
#include "client/session/RoomTimers.h"
#include "client/session/Screen.h"
#include "client/session/ServerSwitch.h"
#include "client/session/Startup.h"
#include "client/session/VersionCheck.h"

namespace parlobox {

struct Features;

/// A client's life, from start-up through each stay in a room. It drives the features; none of them knows it.
class Session : public QObject {
public:
    Session(Core& core, const Features& features, const Environment& environment);

    /// Takes a launch text, at start or later.
    void doInvokeEvent(const QString& launchText);

    Screen screen;
    Startup startup;
    MediaAddresses addresses;
    ConnectionChain connections;
    Portal portal;
    Exit exit;
    Entry entry;
    ServerSwitch serverSwitch;
    LoginForm loginForm;
    VersionCheck versionCheck;

    // In the room.
    RoomTimers timers;
    RoomRebuild rebuild;
    Presence presence;
    RoomAdministration administration;
    LineSwitching lineSwitching;
    Panels panels;
    AppMenu appMenu;

private:
    void showEntryScreen();
    void enterFromPortal(const QString& launchText);
    void chooseFirstVideoMode();
    void showRoom();

    Core& m_core;
};

} // namespace parlobox
