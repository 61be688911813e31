/*
 * Small text helpers without shared state: cleaning and escaping what services send, filling in
 * times, and shortening hosts for display. Each returns a new string and leaves the caller's text
 * as it was.
 */
#include "client/core/StringUtil.h"

#include <QDateTime>

namespace parlobox {

namespace {

QString padded(int number, int width) {
    return QString::number(number).rightJustified(width, '0');
}

bool isWhitespace(QChar character) {
    return QStringView(u" \t\r\n\f").contains(character);
}

} // namespace

QString replaceNull(const QString& text) {
    return text == u"null" || text == u"undefined" ? QString() : text;
}

QString replaceRepeatBackslash(const QString& address) {
    return replaceNull(address).replace("//", "/").replace(":/", "://");
}

QString replaceFirst(QString text, const QString& what, const QString& with) {
    const auto position = text.indexOf(what);
    return position < 0 ? text : text.replace(position, what.size(), with);
}

QString encodeUriComponent(const QString& text) {
    return QString::fromLatin1(text.toUtf8().toPercentEncoding("!*'()"));
}

QString getDateTime(const QDateTime& time, QString pattern) {
    // The values put in are digits, so no later step can mistake them for a placeholder.
    return pattern.replace("YYYY", padded(time.date().year(), 4))
        .replace("MM", padded(time.date().month(), 2))
        .replace("DD", padded(time.date().day(), 2))
        .replace("JJ", padded(time.time().hour(), 2))
        .replace("NN", padded(time.time().minute(), 2))
        .replace("SS", padded(time.time().second(), 2));
}

QString getMinuteTimeBySecond(int seconds) {
    // 3725 seconds give "62:05".
    return padded(seconds / 60, 2) + ':' + padded(seconds % 60, 2);
}

QString getCutRtmpIP(const QString& address) {
    const QString rest = address.section("//", 1);
    // The port's colon ends the host. Without a colon lastIndexOf gives -1, which first() does not
    // accept; the 0 makes the result "".
    const QString host = rest.first(std::max<qsizetype>(rest.lastIndexOf(':'), 0));
    // A host "abcdefghijkl" is shown as "abcd*ghijkl"; one under ten characters is shown whole.
    return host.size() >= 10 ? host.first(4) + '*' + host.last(6) : host;
}

QString StringUtil::trim(const QString& text) {
    QStringView rest = text;
    while (!rest.isEmpty() && isWhitespace(rest.front()))
        rest = rest.sliced(1);
    while (!rest.isEmpty() && isWhitespace(rest.back()))
        rest.chop(1);
    return rest.toString();
}

QString StringUtil::base64Decoder(const QString& text) {
    // Characters beyond Latin-1 turn into "?", which the decoder skips like other foreign
    // characters.
    return QString::fromUtf8(QByteArray::fromBase64(text.toLatin1()));
}

} // namespace parlobox
