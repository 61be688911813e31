#include "ui/room/UIRoom.h"

namespace parlobox {

UIRoom::UIRoom(Client&, PopupLayer&) {}

} // namespace parlobox
