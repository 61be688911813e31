#include "devserver/http/MediaFile.h"

namespace parlobox::devserver {

Response mediaFileIn(const QString& folder, const QString& relative, const Request& request, qint64 bytesPerSecond) {
    Response response = Response::fileIn(folder, relative);
    bool isNumber = false;
    const qint64 asked = request.form.value(MEDIA_RATE_FIELD).toLongLong(&isNumber);
    // A rate of 0 or less, or none, leaves the server's own.
    response.bytesPerSecond = isNumber && asked > 0 ? asked : std::max<qint64>(bytesPerSecond, 0);
    return response;
}

} // namespace parlobox::devserver
