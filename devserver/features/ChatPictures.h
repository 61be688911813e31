#pragma once

#include <QByteArray>
#include <QString>

namespace parlobox::devserver {

/// How many emoticons there are; their codes run from 1.
inline constexpr int FACE_COUNT = 8;

/// Emoticon `code` as an animated GIF; empty for a code that names none.
QByteArray facePicture(int code);
/// A head picture of its own for every user id, as a PNG.
QByteArray headPicture(const QString& userID);

} // namespace parlobox::devserver
