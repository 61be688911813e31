#include "client/Client.h"

#include "client/chat/Chat.h"
#include "client/core/Core.h"
#include "client/files/Files.h"
#include "client/library/Library.h"
#include "client/player/Player.h"
#include "client/remoting/Remoting.h"
#include "client/rollcall/Rollcall.h"
#include "client/session/Environment.h"
#include "client/session/Session.h"
#include "client/sharing/Sharing.h"
#include "client/stage/Stage.h"
#include "client/streams/Streams.h"
#include "client/vote/Voting.h"
#include "client/wall/Wall.h"
#include "client/whiteboard/Whiteboard.h"

namespace parlobox {

/// In the order of construction: a feature comes after those it uses.
struct Client::Parts {
    explicit Parts(const Environment& environment) : environment(environment) {}

    const Environment environment;
    Core core{environment.clock, environment.networkClock, environment.random, environment.storeFolder};
    Remoting remoting{core};
    Streams streams{core, environment.media};
    Library library{core};
    Chat chat{core};
    Voting voting{core, library};
    Rollcall rollcall{core};
    Wall wall{core, streams};
    Whiteboard whiteboard{core};
    /// Media downloads last as long as the media plays, so they are kept apart from the room's requests.
    Http mediaHttp{environment.networkClock};
    Player player{core, [this] {
                      return std::make_unique<PluginPlayer>(mediaHttp, environment.networkClock, environment.player);
                  }};
    Files files{core, library, streams, player, whiteboard};
    Sharing sharing{core, library, streams, wall};
    Stage stage{core, streams, wall};
    Features features{remoting, streams,    library, chat,  voting,  rollcall,
                      wall,     whiteboard, player,  files, sharing, stage};
    Session session{core, features, environment};
};

Client::Client(const Environment& environment) : Client(std::make_unique<Parts>(environment)) {}

Client::Client(std::unique_ptr<Parts> parts)
    : Features(parts->features), core(parts->core), session(parts->session), m_parts(std::move(parts)) {}

Client::~Client() = default;

} // namespace parlobox
