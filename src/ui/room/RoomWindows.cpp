#include "ui/room/RoomWindows.h"

#include "client/Client.h"
#include "ui/toolkit/FullScreenUtil.h"

namespace parlobox {

RoomWindows::RoomWindows(Client& client, PopupLayer& popups, QObject* parent)
    : QObject(parent),
      popups(popups),
      fullScreen(FullScreenUtil::of(popups)),
      streams(popups, fullScreen, client.streams),
      wall(popups, {client.core, client.streams, client.wall}) {}

} // namespace parlobox
