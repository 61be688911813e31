#pragma once

#include "client/chat/TextUtil.h"

#include <QTextCharFormat>
#include <QTextDocument>

namespace parlobox {

class FacePictures;

/// Lays a chat text out as plain text, never as markup, with each emoticon inline where it was written.
class ChatText {
public:
    static constexpr int FACE_SIZE = 22;

    ChatText(FacePictures& faces, const QString& text, const QTextCharFormat& format);

    QTextDocument& document() { return m_document; }
    const WrittenText& written() const { return m_written; }
    /// Fetches pictures that are newer than the document's; true when the document changed.
    bool refreshFace(qint64 code);

    static QUrl faceName(qint64 code);

private:
    FacePictures& m_faces;
    WrittenText m_written;
    QTextDocument m_document;
};

} // namespace parlobox
