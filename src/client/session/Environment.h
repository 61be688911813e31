#pragma once

#include "client/core/Deployment.h"
#include "platform/player/PluginPlayer.h"

#include <QRect>
#include <QString>

namespace parlobox {

class Clock;
class Keychain;
class MediaEngine;
class Random;

/// What the runtime says about the device. It is injected so that the rules for phones run on a desktop too.
struct DeviceFacts {
    QString runtimeVersion = "LNX"; ///< Begins with "IOS" or "AND" on a phone.
    QString os = "Linux";
    /// On a phone the screen; on a desktop the size that the window would like at first.
    QSize screen{1280, 768};
    /// The room that the desktop leaves for windows on the screen where the window opens, its panels left out. A
    /// desktop window opens inside it; empty when unknown.
    QRect available;
    int statusBarHeight = 0;
    double dpi = 96;
    bool avHardwareDisable = false;
};

/// All that a client takes from the outside.
struct Environment {
    Clock& clock;
    Clock& networkClock;
    Random& random;
    MediaEngine& media;
    Keychain& keychain;
    QString appFolder; ///< Holds webConfig.xml and the language files.
    QString storeFolder;
    DeviceFacts device;
    Deployment deployment = Deployment::builtIn();
    PluginPlayerOptions player;
};

} // namespace parlobox
