#include "client/stage/Stage.h"

namespace parlobox {

Stage::Stage(Core&, Streams&, Wall&, Sharing&) {}

} // namespace parlobox
