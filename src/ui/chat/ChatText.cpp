/*
 * Builds a text document from the pieces of a written text, with emoticons as image resources
 * named by their codes. The constructor puts in a blank for each distinct face and at once asks
 * refreshFace() for the real picture; later calls swap in newer frames.
 */
#include "ui/chat/ChatText.h"

#include "ui/chat/FacePictures.h"
#include "ui/toolkit/Theme.h"

#include <QFontMetrics>
#include <QTextCursor>

#include <utility>

namespace parlobox {

ChatText::ChatText(FacePictures& faces, const QString& text, const QTextCharFormat& format)
    : m_faces(faces), m_written(TextUtil::write(text)) {
    m_document.setDocumentMargin(0);
    m_document.setDefaultFont(format.font());
    m_document.setUndoRedoEnabled(false);
    QTextCursor cursor(&m_document);
    for (const TextPiece& piece : m_written.pieces) {
        if (piece.faceCode == 0) {
            cursor.insertText(piece.text, format);
            continue;
        }
        // A face that occurs three times in the text shares one resource and is set up once.
        if (!m_sizes.contains(piece.faceCode)) {
            // Until the picture arrives, a blank of one line's height keeps its place.
            const int side = std::max(1, QFontMetrics(format.font()).height());
            QImage blank(side, side, QImage::Format_ARGB32_Premultiplied);
            blank.fill(Qt::transparent);
            m_sizes[piece.faceCode] = blank.size();
            m_document.addResource(QTextDocument::ImageResource, faceName(piece.faceCode), blank);
            refreshFace(piece.faceCode);
            // refreshFace() sets this if the picture was already there, but the document is still
            // being built and has no old layout to replace.
            m_resized = false;
        }
        QTextImageFormat picture;
        picture.setName(faceName(piece.faceCode).toString());
        picture.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        cursor.insertImage(picture);
    }
}

bool ChatText::refreshFace(qint64 code) {
    const bool shows =
        std::ranges::any_of(m_written.pieces, [code](const TextPiece& piece) { return piece.faceCode == code; });
    // Leaving here also keeps frame() from fetching a face that this text does not show.
    if (!shows)
        return false;
    const QImage frame = m_faces.frame(code);
    if (frame.isNull())
        return false;
    m_document.addResource(QTextDocument::ImageResource, faceName(code), frame);
    // Only a new size disturbs the layout: a 17x17 blank giving way to a 24x24 picture does, the
    // next 24x24 frame does not.
    if (std::exchange(m_sizes[code], frame.size()) != frame.size()) {
        m_document.markContentsDirty(0, m_document.characterCount());
        m_resized = true;
    }
    return true;
}

QUrl ChatText::faceName(qint64 code) {
    return QUrl("face:" + QString::number(code));
}

} // namespace parlobox
