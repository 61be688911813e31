/*
 * Decodes a Base64 launch text, splits it into pairs and copies the known keys into the launch
 * values.
 */
#include "client/session/LaunchArguments.h"

#include "client/core/QmliveModelLocator.h"
#include "client/core/StringUtil.h"

#include <QRegularExpression>

namespace parlobox {

namespace {

/// A key without a value is there, but undefined.
Object splitPairs(const QString& decoded) {
    // Without a '?' indexOf() gives -1, so the slice starts at 0 and keeps the whole text.
    const QString query = decoded.sliced(decoded.indexOf('?') + 1);
    // Both signs must occur: "roomID:5|account:x" is split at bars and colons,
    // "roomID=5&account=x" at '&' and '='.
    const bool usesBars = query.contains('|') && query.contains(':');
    Object pairs;
    for (const QString& pair : query.split(usesBars ? '|' : '&')) {
        const QStringList pieces = pair.split(usesBars ? ':' : '=');
        pairs.append(pieces.first(), pieces.size() > 1 ? Value(pieces[1]) : Value());
    }
    return pairs;
}

} // namespace

QString getArgs(const QString& text, LaunchValues& launch) {
    const Object pairs = splitPairs(StringUtil::base64Decoder(text));
    const auto textOf = [&](const char* key) { return replaceNull(pairs[key].toString()); };
    // A key that is present without a value still overwrites its field, with what replaceNull()
    // makes of undefined.
    const auto take = [&](const char* key, auto& field, const auto& value) {
        if (pairs.contains(key))
            field = value;
    };

    take("roomID", launch.roomID, textOf("roomID"));
    take("account", launch.account, textOf("account"));
    take("password", launch.password, textOf("password"));
    take("visitorFlag", launch.visitorFlag, pairs["visitorFlag"].toNumber());
    take("encryptPwdFlag", launch.encryptPwdFlag, pairs["encryptPwdFlag"].toNumber());
    take("userParameter", launch.userParameter, textOf("userParameter"));
    take("roomPassword", launch.roomPassword, textOf("roomPassword"));
    // Encoded once more inside the text, so that an '&' of its own does not end the pair.
    take("backUrl", launch.backUrl, StringUtil::base64Decoder(textOf("backUrl")));
    return isLanguageCode(textOf("lang")) ? textOf("lang") : QString();
}

bool isLanguageCode(const QString& text) {
    // The whole text must match: "zh_CN" passes, while "../x" fails because dots and slashes are
    // not in the set.
    static const QRegularExpression code(QRegularExpression::anchoredPattern("[A-Za-z0-9_-]+"));
    return code.match(text).hasMatch();
}

} // namespace parlobox
