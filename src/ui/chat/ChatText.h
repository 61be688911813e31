#pragma once

#include "client/chat/TextUtil.h"

#include <QTextCharFormat>
#include <QTextDocument>

#include <map>

namespace parlobox {

class FacePictures;

/// Lays a chat text out as plain text, never as markup, with each emoticon inline where it was written, at the
/// picture's natural size.
class ChatText {
public:
    /// The format's font, its pixel size included, is the text's.
    ChatText(FacePictures& faces, const QString& text, const QTextCharFormat& format);

    QTextDocument& document() { return m_document; }
    const WrittenText& written() const { return m_written; }
    /// Fetches pictures that are newer than the document's; true when the document changed.
    bool refreshFace(qint64 code);
    /// Set by refreshFace() when a picture arrived in a size other than its stand-in's, so the text wants a new layout.
    bool takeResized() { return std::exchange(m_resized, false); }

    static QUrl faceName(qint64 code);

private:
    FacePictures& m_faces;
    WrittenText m_written;
    QTextDocument m_document;
    std::map<qint64, QSize> m_sizes;
    bool m_resized = false;
};

} // namespace parlobox
