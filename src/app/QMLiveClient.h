#pragma once

#include "client/Client.h"
#include "platform/media/MediaEngine.h"
#include "platform/system/Clock.h"
#include "platform/system/Random.h"
#include "platform/system/awake/KeepAwake.h"
#include "platform/system/keyring/DesktopKeychain.h"
#include "ui/session/UIMain.h"

namespace parlobox {

struct CommandLine;

/// The application: one client on this machine's real clock, devices and stores, with its window.
class QMLiveClient {
public:
    explicit QMLiveClient(const CommandLine& commandLine);

    Client& client() { return m_client; }
    UIMain& window() { return m_uiMain; }

private:
    SystemClock m_clock;
    Random m_random;
    MediaEngine m_media;
    DesktopKeychain m_keychain;
    Client m_client;
    UIMain m_uiMain;
    KeepAwake m_keepAwake{"A lesson is running"};
};

} // namespace parlobox
