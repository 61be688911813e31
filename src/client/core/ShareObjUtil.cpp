/*
 * Keeps named records as JSON files in one folder, with m_unwritten as a layer in memory over
 * them. Reads ask that layer first, and update() is a read, a merge and a full write. An entry
 * there is either a record whose write failed or an empty one that hides a file which could not be
 * deleted.
 */
#include "client/core/ShareObjUtil.h"

#include "platform/amf/Json.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace parlobox {

std::optional<Object> ShareObjUtil::getLocalShareObj(const QString& name) const {
    if (m_unwritten.contains(name))
        return m_unwritten[name];
    QFile file(pathOf(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const Value record = fromJson(QJsonDocument::fromJson(file.readAll())["obj"]);
    return record.isObject() ? std::optional(record.object()) : std::nullopt;
}

void ShareObjUtil::setLocalShareObj(const QString& name, const Object& record) {
    if (name == u"undefined")
        return;
    // A successful write must drop the entry in memory, or the older record there would go on
    // hiding the new file.
    if (write(name, record))
        m_unwritten.remove(name);
    else
        m_unwritten.insert(name, record);
}

void ShareObjUtil::clearLocalShareObj(const QString& name) {
    m_unwritten.remove(name);
    if (QFile::exists(pathOf(name)) && !QFile::remove(pathOf(name)))
        m_unwritten.insert(name, std::nullopt);
}

void ShareObjUtil::update(const QString& name, const Object& changes) {
    auto record = getLocalShareObj(name);
    if (!record)
        return;
    for (const auto& [key, value] : changes)
        record->set(key, value);
    setLocalShareObj(name, *record);
}

QString ShareObjUtil::pathOf(const QString& name) const {
    // Names hold the configured domain and room ids, which must not be able to leave the folder.
    return m_folder + '/' + QString::fromLatin1(name.toUtf8().toPercentEncoding()) + ".json";
}

bool ShareObjUtil::write(const QString& name, const Object& record) const {
    QSaveFile file(pathOf(name));
    const QByteArray json = QJsonDocument(QJsonObject{{"obj", toJson(record)}}).toJson();
    // QSaveFile creates no folders, so mkpath comes first. The old file is replaced at commit(),
    // so a failure before that leaves it whole.
    return QDir().mkpath(m_folder) && file.open(QIODevice::WriteOnly) && file.write(json) == json.size() &&
           file.commit();
}

} // namespace parlobox
