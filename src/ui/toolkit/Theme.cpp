#include "ui/toolkit/Theme.h"

#include "ui/toolkit/Icons.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QProxyStyle>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QWidget>

#include <algorithm>

// Resources in a static library are linked only when something names them, from outside any namespace.
static void linkResources() {
    Q_INIT_RESOURCE(toolkit);
}

namespace parlobox::theme {

namespace {

constexpr std::pair<const char*, QColor> COLORS[] = {
    {"WINDOW", WINDOW},
    {"SURFACE", SURFACE},
    {"RAISED", RAISED},
    {"CONTROL", CONTROL},
    {"CONTROL_HOVER", CONTROL_HOVER},
    {"BORDER", BORDER},
    {"FIELD", FIELD},
    {"HOVER", HOVER},
    {"DIVIDER", DIVIDER},
    {"SCRIM", SCRIM},
    {"TEXT", TEXT},
    {"TEXT_MUTED", TEXT_MUTED},
    {"TEXT_DISABLED", TEXT_DISABLED},
    {"ACCENT", ACCENT},
    {"ACCENT_HOVER", ACCENT_HOVER},
    {"ACCENT_TEXT", ACCENT_TEXT},
    {"ACCENT_SOFT", ACCENT_SOFT},
    {"FOCUS", FOCUS},
    {"DANGER", DANGER},
    {"DANGER_HOVER", DANGER_HOVER},
    {"DANGER_TEXT", DANGER_TEXT},
    {"DANGER_SOFT", DANGER_SOFT},
};

constexpr std::pair<const char*, int> METRICS[] = {
    {"RADIUS_SMALL", RADIUS_SMALL}, {"RADIUS", RADIUS},         {"RADIUS_LARGE", RADIUS_LARGE}, {"ICON", ICON},
    {"FONT_SMALL", FONT_SMALL},     {"FONT_TITLE", FONT_TITLE}, {"FONT_DISPLAY", FONT_DISPLAY},
};

/// The behaviour that a style sheet cannot express.
class Style final : public QProxyStyle {
public:
    Style() : QProxyStyle("Fusion") {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* result) const override {
        // A click leaves the focus where it is, so the focus ring shows only to those who use the keyboard.
        if (hint == SH_Button_FocusPolicy)
            return Qt::TabFocus;
        return QProxyStyle::styleHint(hint, option, widget, result);
    }

    using QProxyStyle::polish;
    void polish(QWidget* widget) override {
        QProxyStyle::polish(widget);
        // A combo box's own delegate ignores the style sheet.
        auto* combo = qobject_cast<QComboBox*>(widget);
        if (combo && combo->itemDelegate()->inherits("QComboMenuDelegate"))
            combo->setItemDelegate(new QStyledItemDelegate(combo));
        // A tree remembers the heights that it measured before it was styled.
        if (auto* tree = qobject_cast<QTreeView*>(widget))
            QMetaObject::invokeMethod(tree, &QTreeView::doItemsLayout, Qt::QueuedConnection);
    }
};

QString styleSheet() {
    QString sheet = QString::fromUtf8(resource("parlobox.qss"));
    for (const auto& [name, color] : COLORS)
        sheet.replace(QString("${%1}").arg(name), color.name(QColor::HexArgb));
    for (const auto& [name, pixels] : METRICS)
        sheet.replace(QString("${%1}").arg(name), QString("%1px").arg(pixels));
    return sheet;
}

QPalette palette() {
    QPalette palette(TEXT, CONTROL, CONTROL_HOVER, WINDOW, BORDER, TEXT, TEXT, SURFACE, WINDOW);
    palette.setColor(QPalette::AlternateBase, HOVER);
    palette.setColor(QPalette::Highlight, ACCENT);
    palette.setColor(QPalette::HighlightedText, TEXT);
    palette.setColor(QPalette::PlaceholderText, TEXT_MUTED);
    palette.setColor(QPalette::Link, ACCENT_TEXT);
    palette.setColor(QPalette::LinkVisited, ACCENT_TEXT);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, TEXT_DISABLED);
    return palette;
}

} // namespace

void apply() {
    if (!qApp->styleSheet().isEmpty())
        return;
    QApplication::setStyle(new Style);
    QApplication::setPalette(palette());
    QApplication::setFont(font());
    QApplication::setWindowIcon(applicationIcon());
    qApp->setStyleSheet(styleSheet());
}

QFont font(int pixelSize, QFont::Weight weight) {
    // Noto's CJK face has a bold one, so Chinese titles stand out as the Latin ones do; the other has no bold.
    QFont font(QStringList{"Inter", "Noto Sans CJK SC", "WenQuanYi Micro Hei"});
    font.setStyleHint(QFont::SansSerif, QFont::NoSubpixelAntialias);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QColor readableOnDark(const QColor& color) {
    // By how bright it looks, not by its lightness alone: pure blue is as light as yellow, yet vanishes on slate.
    const auto brightness = [](const QColor& c) { return 0.299 * c.redF() + 0.587 * c.greenF() + 0.114 * c.blueF(); };
    constexpr double BRIGHT_ENOUGH = 0.45;
    if (brightness(color) >= BRIGHT_ENOUGH)
        return color;
    QColor shown = color.toHsl();
    for (double lightness = shown.lightnessF(); brightness(shown) < BRIGHT_ENOUGH && lightness < 0.9;) {
        lightness = std::min(0.9, lightness + 0.05);
        shown.setHslF(shown.hslHueF(), shown.hslSaturationF(), lightness, shown.alphaF());
    }
    return shown.toRgb();
}

void setStyleProperty(QWidget& widget, const char* name, const QVariant& value) {
    if (widget.property(name) == value)
        return;
    widget.setProperty(name, value);
    if (!widget.testAttribute(Qt::WA_WState_Polished))
        return;
    widget.style()->unpolish(&widget);
    widget.style()->polish(&widget);
    widget.update();
}

QByteArray resource(const QString& path) {
    linkResources();
    QFile file(":/" + path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace parlobox::theme
