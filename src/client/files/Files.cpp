#include "client/files/Files.h"

namespace parlobox {

Files::Files(Core&, Library&, Streams&, Whiteboard&) {}

} // namespace parlobox
