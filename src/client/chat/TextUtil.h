#pragma once

#include <QString>

#include <vector>

namespace parlobox {

/// A run of plain text, or one emoticon.
struct TextPiece {
    QString text;
    /// Above 0 for an emoticon, whose picture the text leaves room for.
    qint64 faceCode = 0;

    bool operator==(const TextPiece&) const = default;
};

/// A chat text cut into its plain runs and emoticons.
struct WrittenText {
    std::vector<TextPiece> pieces;
    /// The text held both "(:|" and ")", whatever became of them; its row then gets a little more room.
    bool hasFaceMarks = false;
};

namespace TextUtil {

/// The extension of every emoticon picture under the configured folder.
inline constexpr char FACE_EXTENSION[] = ".gif";

/// An emoticon is written "(:|" code ")". A code that is no whole number above 0 stays in the text as typed.
WrittenText write(const QString& text);

/// How a picked emoticon is written into the input.
QString faceCodeText(const QString& code);
QString faceUrl(const QString& faceDir, qint64 code);

} // namespace TextUtil

} // namespace parlobox
