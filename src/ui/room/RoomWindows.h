#pragma once

#include "ui/chat/ChatWindows.h"
#include "ui/files/FileWindows.h"
#include "ui/rollcall/RollcallWindows.h"
#include "ui/stage/StageWindows.h"
#include "ui/streams/StreamWindows.h"
#include "ui/vote/VoteWindows.h"
#include "ui/wall/WallWindows.h"

#include <QObject>

namespace parlobox {

class Client;

/// The owners of the features' pop-ups. Each of them makes its windows on first use.
class RoomWindows : public QObject {
public:
    RoomWindows(Client& client, PopupLayer& popups, QObject* parent);

    PopupLayer& popups;
    FullScreenUtil& fullScreen;

    StreamWindows streams;

    ChatWindows chat;

    WallWindows wall;

    VoteWindows vote;

    RollcallWindows rollcall;
    FileWindows files;
    StageWindows stage;
};

} // namespace parlobox
