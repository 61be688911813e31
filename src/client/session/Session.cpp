#include "client/session/Session.h"

namespace parlobox {

Session::Session(Core&, const Features&, const Environment&) {}

} // namespace parlobox
