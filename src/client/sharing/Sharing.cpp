#include "client/sharing/Sharing.h"

namespace parlobox {

Sharing::Sharing(Core&, Library&, Streams&, Wall&) {}

} // namespace parlobox
