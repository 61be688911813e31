/*
 * Hands each feature's windows the popup layer and the client parts they work with.
 */
#include "ui/room/RoomWindows.h"

#include "client/Client.h"
#include "ui/toolkit/FullScreenUtil.h"

namespace parlobox {

// Members are initialised in the order of their declaration, so fullScreen has to stay declared
// before streams, which receives it.
RoomWindows::RoomWindows(Client& client, PopupLayer& popups, QObject* parent)
    : QObject(parent),
      popups(popups),
      fullScreen(FullScreenUtil::of(popups)),
      streams(popups, fullScreen, client.streams),
      chat(popups, client.core, client.chat),
      wall(popups, {client.core, client.streams, client.wall}),
      vote(popups, client.core, client.voting),
      rollcall(popups, client.core, client.rollcall),
      files(popups, client.files, client.whiteboard),
      stage(popups, client.core, client.stage) {}

} // namespace parlobox
