#include "client/streams/Streams.h"

namespace parlobox {

Streams::Streams(Core&, MediaEngine&) {}

} // namespace parlobox
