#include "client/whiteboard/Whiteboard.h"

namespace parlobox {

Whiteboard::Whiteboard(Core&) {}

} // namespace parlobox
