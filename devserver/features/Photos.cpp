// The photo server, which keeps camera photos, board snapshots and vote results.

#include "devserver/core/Service.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

namespace parlobox::devserver {

namespace {

const QString UPLOAD_PATH = "/photo/upload";

/// The client's words become part of a file name, so only harmless characters are kept.
QString nameSafe(QString text) {
    static const QRegularExpression UNSAFE("[^A-Za-z0-9_-]");
    return text.remove(UNSAFE).left(40);
}

/// A photo names no user, so the room's address tells whose storage it fills: the room's own upload address names
/// it, and a client whose room sends its id names it in `roomID`. Empty when they disagree or neither names one.
QString roomOf(const Request& request) {
    const QString named = request.form.value("roomID");
    const QString addressed = request.path.mid(UPLOAD_PATH.size() + 1);
    if (!addressed.isEmpty() && !named.isEmpty() && addressed != named)
        return {};
    return addressed.isEmpty() ? named : addressed;
}

Response storePhoto(Service& service, const QString& folder, const Request& request) {
    if (!request.body.view().startsWith("\xFF\xD8\xFF"))
        return xmlReply({{"result", "The photo is not a JPEG picture."}});
    const QString roomID = roomOf(request);
    if (!service.rooms.find(roomID))
        return xmlReply({{"result", "The photo names no room."}});
    if (!service.storage.fits(roomID, request.body.size()))
        return xmlReply({{"result", Storage::FULL}});

    QStringList path{nameSafe(request.form.value("saveFolder")), nameSafe(roomID),
                     nameSafe(request.form.value("prefix")) + QUuid::createUuid().toString(QUuid::Id128) + ".jpg"};
    path.removeAll(QString());
    const QString fileName = path.join('/');
    if (!request.body.saveAs(folder + '/' + fileName))
        return xmlReply({{"result", "The photo could not be stored."}});
    service.storage.keep(roomID, folder + '/' + fileName);
    return xmlReply({{"result", "Success"}, {"fileName", fileName}});
}

} // namespace

void addPhotos(Service& service) {
    const QString folder = service.dataDir + "/photos";
    for (const QString& pattern : {UPLOAD_PATH, UPLOAD_PATH + "/*"})
        service.http.route(pattern,
                           [&service, folder](const Request& request) { return storePhoto(service, folder, request); });
    service.http.serveFolder("/photo/files/", folder);
    // Clients take these from the room, where an empty value would hide the configuration's.
    for (Room& room : service.rooms) {
        if (room.record["photographURL"].toString().isEmpty())
            room.record.set("photographURL", service.httpUrl(UPLOAD_PATH + '/' +
                                                             QString::fromLatin1(QUrl::toPercentEncoding(room.id()))));
        if (room.record["photographPath"].toString().isEmpty())
            room.record.set("photographPath", service.httpUrl("/photo/files/"));
    }
}

} // namespace parlobox::devserver
