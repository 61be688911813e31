#include "client/rollcall/Rollcall.h"

namespace parlobox {

Rollcall::Rollcall(Core&) {}

} // namespace parlobox
