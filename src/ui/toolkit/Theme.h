#pragma once

#include <QColor>
#include <QFont>

class QVariant;
class QWidget;

/// The colours and metrics of the product. The style sheet reads them from here, by name.
namespace parlobox::theme {

// Surfaces, from the back to the front
inline constexpr QColor WINDOW{0x0e, 0x13, 0x1a};
inline constexpr QColor SURFACE{0x17, 0x1e, 0x28};
inline constexpr QColor RAISED{0x20, 0x29, 0x36};
inline constexpr QColor CONTROL{0x2f, 0x3b, 0x4c};
inline constexpr QColor CONTROL_HOVER{0x3b, 0x49, 0x5d};
inline constexpr QColor BORDER{0x37, 0x44, 0x56};

// Translucent, so that they suit every surface
inline constexpr QColor FIELD{0x08, 0x0c, 0x12, 120};
inline constexpr QColor HOVER{0xc8, 0xdc, 0xff, 20};
inline constexpr QColor DIVIDER{0xc8, 0xdc, 0xff, 22};
/// Behind text that lies on video, and over the window while a modal pop-up is open.
inline constexpr QColor SCRIM{0x06, 0x09, 0x0e, 170};

inline constexpr QColor TEXT{0xf5, 0xf8, 0xfc};
inline constexpr QColor TEXT_MUTED{0x9d, 0xab, 0xbe};
inline constexpr QColor TEXT_DISABLED{0x64, 0x72, 0x86};

/// A fill under white text. Text and icons on a dark surface take ACCENT_TEXT.
inline constexpr QColor ACCENT{0x2f, 0x6b, 0xe6};
inline constexpr QColor ACCENT_HOVER{0x45, 0x80, 0xf5};
inline constexpr QColor ACCENT_TEXT{0x82, 0xb1, 0xff};
inline constexpr QColor ACCENT_SOFT{0x45, 0x80, 0xf5, 56};
inline constexpr QColor FOCUS{0xb9, 0xd3, 0xff};

/// Only for muted, banned, leaving and failure.
inline constexpr QColor DANGER{0xd2, 0x37, 0x3f};
inline constexpr QColor DANGER_HOVER{0xe5, 0x4b, 0x52};
inline constexpr QColor DANGER_TEXT{0xff, 0x80, 0x85};
inline constexpr QColor DANGER_SOFT{0xe5, 0x4b, 0x52, 48};
/// Only for a sound level and for the sign of success.
inline constexpr QColor SUCCESS{0x46, 0xd1, 0x95};

inline constexpr int SPACE_TINY = 4;
inline constexpr int SPACE_SMALL = 8;
inline constexpr int SPACE = 12;
inline constexpr int SPACE_LARGE = 20;
inline constexpr int SPACE_HUGE = 32;

inline constexpr int RADIUS_SMALL = 6;
inline constexpr int RADIUS = 8;
inline constexpr int RADIUS_LARGE = 12;

inline constexpr int CONTROL_HEIGHT_SMALL = 28;
inline constexpr int CONTROL_HEIGHT = 36;
inline constexpr int CONTROL_HEIGHT_LARGE = 44;
inline constexpr int BAR_HEIGHT = 52;

inline constexpr int ICON_SMALL = 14;
inline constexpr int ICON = 16;
inline constexpr int ICON_LARGE = 20;

inline constexpr int FONT_SMALL = 12;
inline constexpr int FONT_BODY = 14;
inline constexpr int FONT_TITLE = 16;
inline constexpr int FONT_DISPLAY = 24;

/// Gives the running application its style, palette, font, style sheet and icon. A second call does nothing.
void apply();

/// The product's Latin and CJK faces, for code that paints its own text.
QFont font(int pixelSize = FONT_BODY, QFont::Weight weight = QFont::Normal);

/// A colour that others chose, such as a vote option's, lightened where it would sink into the dark surfaces. Only
/// its look changes: its hue stays, so that it still tells its owner apart.
QColor readableOnDark(const QColor& color);

/// Sets a property that the style sheet selects by, and restyles the widget.
void setStyleProperty(QWidget& widget, const char* name, const QVariant& value);

/// The contents of a file that is compiled in, by its path below ":/"; empty when there is none.
QByteArray resource(const QString& path);

} // namespace parlobox::theme
