#include "client/chat/Chat.h"

namespace parlobox {

Chat::Chat(Core&) {}

} // namespace parlobox
