#include "client/remoting/Remoting.h"

namespace parlobox {

Remoting::Remoting(Core&) {}

} // namespace parlobox
