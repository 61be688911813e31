#pragma once

#include "devserver/http/Request.h"
#include "devserver/http/Response.h"

namespace parlobox::devserver {

/// The query variable that slows one download down, in bytes per second.
inline constexpr char MEDIA_RATE_FIELD[] = "rate";

/// The media file `relative` below `folder`, with ranges as every file has them. It is paced at the request's own
/// rate when it names one, else at `bytesPerSecond`; 0 sends at full speed. A path out of the folder is 404.
Response mediaFileIn(const QString& folder, const QString& relative, const Request& request, qint64 bytesPerSecond = 0);

} // namespace parlobox::devserver
