#pragma once

#include <QString>

class QDateTime;

namespace parlobox {

/// "" for the texts that a careless service writes in place of a missing value: "null" and "undefined".
QString replaceNull(const QString& text);

/// Collapses doubled slashes in an address, except after its scheme.
QString replaceRepeatBackslash(const QString& address);

QString replaceFirst(QString text, const QString& what, const QString& with = {});

/// Percent-escapes all but letters, digits and - _ . ! ~ * ' ( ).
QString encodeUriComponent(const QString& text);

/// Fills in YYYY, MM, DD, JJ (the hour), NN (the minute) and SS.
QString getDateTime(const QDateTime& time, QString pattern = "YYYYMMDDJJNNSS");

/// "mm:ss", with the minutes not reduced to hours.
QString getMinuteTimeBySecond(int seconds);

/// The host of a media server's address, shortened for display.
QString getCutRtmpIP(const QString& address);

namespace StringUtil {

/// Unlike QString::trimmed it leaves no-break spaces and other Unicode blanks alone.
QString trim(const QString& text);

/// Base64 to UTF-8 text; characters outside the alphabet are skipped.
QString base64Decoder(const QString& text);

} // namespace StringUtil

} // namespace parlobox
