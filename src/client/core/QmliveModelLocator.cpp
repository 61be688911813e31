#include "client/core/QmliveModelLocator.h"

#include <algorithm>

namespace parlobox {

Deployment Deployment::builtIn() {
    return {PARLOBOX_RED5_METHOD, PARLOBOX_RTMFP_VIDEO, PARLOBOX_QM_DOMAIN, {PARLOBOX_RTMFP_GROUPS}};
}

bool QmliveModelLocator::getVideoFlag(const Text& id) const {
    return std::ranges::any_of(live.videoList, [&](const UserPtr& user) { return user->id() == id; });
}

} // namespace parlobox
