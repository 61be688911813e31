#pragma once

#include "client/core/User.h"

namespace parlobox {

struct Environment;

/// The own user, from the `user` element of a "login" reply and what the device says of itself.
UserPtr initializeUser(const XmlElement& element, const QString& platform, const Environment& environment);

} // namespace parlobox
