#include "client/vote/Voting.h"

namespace parlobox {

Voting::Voting(Core&, Library&) {}

} // namespace parlobox
