#include "client/wall/Wall.h"

namespace parlobox {

Wall::Wall(Core&, Streams&) {}

} // namespace parlobox
