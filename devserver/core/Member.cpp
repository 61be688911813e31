#include "devserver/core/Member.h"

#include "devserver/media/Peer.h"

namespace parlobox::devserver {

void Member::send(const Object& message) const {
    peer->call("onRed5EventListener", {message});
}

} // namespace parlobox::devserver
