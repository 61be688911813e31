#include "client/library/Library.h"

namespace parlobox {

Library::Library(Core&) {}

} // namespace parlobox
