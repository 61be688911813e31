#include "client/player/Player.h"

namespace parlobox {

Player::Player(Core&) {}

} // namespace parlobox
