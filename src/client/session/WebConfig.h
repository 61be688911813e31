#pragma once

#include <QByteArray>
#include <QString>

namespace parlobox {

struct QmliveModelLocator;

/// Makes a configuration file the model's, and copies its values. False, changing nothing, when it cannot be read.
bool getWebConfigValue(QmliveModelLocator& model, const QByteArray& file);

/// Puts the file's own values back in place of a room's overrides.
void resetConfiguration(QmliveModelLocator& model);

/// The file as it may be logged, without its secret.
QString configurationForLog(const QByteArray& file);

/// Puts "http://" before an address that names no scheme.
QString withScheme(const QString& address);

} // namespace parlobox
