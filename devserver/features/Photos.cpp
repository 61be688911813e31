// The photo server, which keeps camera photos, board snapshots and vote results.

#include "devserver/core/Service.h"

#include <QRegularExpression>
#include <QUuid>

namespace parlobox::devserver {

namespace {

/// The client's words become part of a file name, so only harmless characters are kept.
QString nameSafe(QString text) {
    static const QRegularExpression UNSAFE("[^A-Za-z0-9_-]");
    return text.remove(UNSAFE).left(40);
}

Response storePhoto(const QString& folder, const Request& request) {
    if (!request.body.view().startsWith("\xFF\xD8\xFF"))
        return xmlReply({{"result", "The photo is not a JPEG picture."}});

    QStringList path{nameSafe(request.form.value("saveFolder")), nameSafe(request.form.value("roomID")),
                     nameSafe(request.form.value("prefix")) + QUuid::createUuid().toString(QUuid::Id128) + ".jpg"};
    path.removeAll(QString());
    const QString fileName = path.join('/');
    if (!request.body.saveAs(folder + '/' + fileName))
        return xmlReply({{"result", "The photo could not be stored."}});
    return xmlReply({{"result", "Success"}, {"fileName", fileName}});
}

} // namespace

void addPhotos(Service& service) {
    const QString folder = service.dataDir + "/photos";
    service.http.route("/photo/upload", [folder](const Request& request) { return storePhoto(folder, request); });
    service.http.serveFolder("/photo/files/", folder);
    // Clients take these from the room, where an empty value would hide the configuration's.
    for (Room& room : service.rooms) {
        if (room.record["photographURL"].toString().isEmpty())
            room.record.set("photographURL", service.httpUrl("/photo/upload"));
        if (room.record["photographPath"].toString().isEmpty())
            room.record.set("photographPath", service.httpUrl("/photo/files/"));
    }
}

} // namespace parlobox::devserver
