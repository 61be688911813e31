#include "client/chat/TextUtil.h"

#include <optional>

namespace parlobox::TextUtil {

namespace {

constexpr QStringView MARKER = u"(:|";
constexpr QChar BRACKET = u')';
/// Longer numbers name no emoticon that a server could have.
constexpr qsizetype MAX_DIGITS = 15;

/// Like a script's parseInt: blanks and a sign may come first, and whatever follows the digits is ignored.
std::optional<qint64> leadingNumber(QStringView text) {
    qsizetype at = 0;
    while (at < text.size() && text[at].isSpace())
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        negative = text[at++] == u'-';
    const qsizetype digitsFrom = at;
    qint64 number = 0;
    for (; at < text.size() && text[at].isDigit() && text[at].unicode() < 128; ++at) {
        if (at - digitsFrom >= MAX_DIGITS)
            return std::nullopt;
        number = number * 10 + (text[at].unicode() - u'0');
    }
    if (at == digitsFrom)
        return std::nullopt;
    return negative ? -number : number;
}

void appendText(std::vector<TextPiece>& pieces, QStringView text) {
    if (text.isEmpty())
        return;
    if (!pieces.empty() && pieces.back().faceCode == 0)
        pieces.back().text += text;
    else
        pieces.push_back({text.toString()});
}

} // namespace

WrittenText write(const QString& text) {
    WrittenText written;
    QStringView rest = text;
    for (;;) {
        const qsizetype marker = rest.indexOf(MARKER);
        // Sought from the start, not from the marker: a smiley drawn with a bracket stays plain text.
        const qsizetype bracket = rest.indexOf(BRACKET);
        if (marker < 0 || bracket < 0) {
            appendText(written.pieces, rest);
            return written;
        }
        const std::optional<qint64> code =
            bracket > marker ? leadingNumber(rest.sliced(marker + MARKER.size(), bracket - marker - MARKER.size()))
                             : std::nullopt;
        if (code && *code > 0) {
            appendText(written.pieces, rest.first(marker));
            written.pieces.push_back({{}, *code});
        } else {
            appendText(written.pieces, rest.first(bracket + 1));
        }
        rest = rest.sliced(bracket + 1);
        written.hasFaceMarks = true;
    }
}

QString faceCodeText(const QString& code) {
    return MARKER.toString() + code + BRACKET;
}

QString faceUrl(const QString& faceDir, qint64 code) {
    return faceDir + QString::number(code) + FACE_EXTENSION;
}

} // namespace parlobox::TextUtil
