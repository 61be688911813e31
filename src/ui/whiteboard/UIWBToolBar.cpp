/*
 * Builds a floating toolbar out of nested boxes and keeps it in step with the state in Toolbar,
 * its settings and the live room. A click only calls Toolbar or Whiteboard; what is lit or shown
 * comes from bindings that read that state, so a change from elsewhere shows just the same. The
 * bindings that open and close boxes end in refit(), which lays out the bar, shrinks it to its
 * contents and cuts its mask anew. The make functions run inside the constructor, before the bar
 * has a layout. The whiteboard and the language object are held by reference and must outlive the
 * bar.
 */
#include "ui/whiteboard/UIWBToolBar.h"

#include "client/core/Core.h"
#include "client/whiteboard/IDraw.h"
#include "client/whiteboard/Whiteboard.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Layouts.h"

#include <QAbstractButton>
#include <QPainter>

namespace parlobox {

namespace {

// The side of the painted square with its outline. The button is 24 + 8 = 32 wide, the face is
// inset by 4.5 on each side to 23, and half of the 1 wide pen on either side brings it back to 24.
constexpr int SWATCH = 24;

struct Swatch {
    QRgb color;
    const char* key;
};

/// The twelve buttons of a colour picker, in their order: every fourth is an opacity.
constexpr Swatch COLORS[] = {
    {0x000000, "UIWBToolBar_Black"}, {0xFFFFFF, "UIWBToolBar_White"},   {0xFF0000, "UIWBToolBar_Red"},
    {0x00FF00, "UIWBToolBar_Green"}, {0x0000FF, "UIWBToolBar_Blue"},    {0xFFFF00, "UIWBToolBar_Yellow"},
    {0x00FFFF, "UIWBToolBar_Cyan"},  {0xFF00FF, "UIWBToolBar_Magenta"}, {0xEAEAEA, "UIWBToolBar_LightGrey"}};
// Taken in this order by the fourth, eighth and twelfth button of a colour picker.
constexpr double OPACITIES[] = {0, 0.5, 1};
constexpr double THICKNESSES[] = {0, 1, 2, 4, 5, 6, 8, 10, 20};

/// A square of a colour, ringed in the accent while it is the one in force.
class SwatchButton final : public QAbstractButton {
public:
    explicit SwatchButton(QRgb color) : m_color(color) {
        setCheckable(true);
        setFixedSize(SWATCH + 8, SWATCH + 8);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF face = QRectF(rect()).adjusted(4.5, 4.5, -4.5, -4.5);
        // The ring also shows under the mouse, in the border colour; a checked swatch keeps the
        // accent there.
        if (isChecked() || underMouse()) {
            painter.setPen(QPen(isChecked() ? theme::ACCENT_HOVER : theme::BORDER, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), theme::RADIUS_SMALL, theme::RADIUS_SMALL);
        }
        painter.setPen(QPen(theme::BORDER, 1));
        // The table's colours have no alpha byte. fromRgb ignores alpha and gives an opaque
        // colour, where fromRgba would paint nothing.
        painter.setBrush(QColor::fromRgb(m_color));
        painter.drawRoundedRect(face, 4, 4);
    }

private:
    QRgb m_color;
};

/// Lights the button while `isOn`, a function of Observables, holds; a click alone does not.
void follow(QAbstractButton* button, const std::function<bool()>& isOn) {
    button->setCheckable(true);
    const auto show = [button, isOn] { button->setChecked(isOn()); };
    bindTo(button, show);
    // Qt has already toggled the button when it emits clicked, so a second click on a lit button
    // would put it out while its state still holds. Slots run in the order they were connected:
    // the swatches connect their action before they call follow, so this reads the state that the
    // action left.
    QObject::connect(button, &QAbstractButton::clicked, button, show);
}

UIButton* iconButton(const QString& name, const QString& icon, const Caption& caption) {
    auto* button = new IconButton(icon, caption);
    button->setObjectName(name);
    // Reached with the Tab key but not by a click, so clicking a tool leaves the keyboard focus
    // where it was.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QFrame* box(QBoxLayout* content) {
    content->setContentsMargins(theme::SPACE_TINY, theme::SPACE_TINY, theme::SPACE_TINY, theme::SPACE_TINY);
    return makePanel(Surface::Popup, content);
}

QString percent(double value) {
    return QString::number(qRound(value * 100)) + '%';
}

} // namespace

UIWBToolBar::UIWBToolBar(Whiteboard& whiteboard, const Lang& lang, QWidget* parent)
    : QWidget(parent), m_whiteboard(whiteboard), m_toolbar(whiteboard.toolbar), m_lang(lang) {
    setObjectName("wbToolBar");
    QWidget* properties = makePropertyBox();
    m_strip = makeStrip();
    // Beside the strip's foot, clear of the page's top corner, which carries its number.
    setLayout(row({{m_strip, Qt::AlignTop}, {properties, Qt::AlignBottom}, Stretch{}}, theme::SPACE_SMALL));
    const LiveRoom& live = whiteboard.core().model.live;
    // The property box belongs to the open tool box: closing that, or losing the right to draw,
    // hides it whatever wbShowToolPropertyFlag says.
    bindTo(this, [this, properties, &live] {
        properties->setVisible(live.wbControlEnabled() && m_toolbar.wbShowToolFlag() &&
                               m_toolbar.wbShowToolPropertyFlag());
        refit();
    });
}

int UIWBToolBar::stripWidth() const {
    return m_strip->sizeHint().width();
}

void UIWBToolBar::refit() {
    // The boxes and their bindings are made before the constructor sets the layout, so a refit may
    // come when there is nothing to arrange yet.
    if (!layout())
        return;
    // The boxes float over the board, so the bar is as large as what is open and no larger.
    for (QWidget* box : findChildren<QWidget*>())
        if (box->layout())
            box->layout()->activate();
    // The inner layouts were activated first, so the sizes added up here already leave out what
    // has just been hidden.
    layout()->activate();
    adjustSize();
    // A resize to the same size sends no resize event, so the mask is renewed here too, for boxes
    // that changed inside an unchanged bar.
    keepToBoxes();
}

void UIWBToolBar::keepToBoxes() {
    // Between its boxes the page shows through, and takes the pen there too.
    if (layout())
        layout()->activate();
    // The region joins the rectangles of the visible direct children, which are the strip and the
    // property column. What lies outside is neither painted nor hit by the mouse. Stale geometry
    // would cut the mask in the wrong place, hence the layout pass before it.
    setMask(childrenRegion());
}

void UIWBToolBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    keepToBoxes();
}

QWidget* UIWBToolBar::makeStrip() {
    UIButton* tools = iconButton("btnToolBox", "pencil-square", {m_lang, "UIWBToolBar_Tools"});
    tools->onClick([this] { m_toolbar.setToolFlag(); });
    follow(tools, [this] { return m_toolbar.wbShowToolFlag(); });
    UIButton* actions = iconButton("btnActionBox", "sliders", {m_lang, "UIWBToolBar_Actions"});
    actions->onClick([this] { m_toolbar.setActionFlag(); });
    follow(actions, [this] { return m_toolbar.wbShowActionFlag(); });

    QWidget* toolBox = makeToolBox();
    QWidget* actionBox = makeActionBox();
    const LiveRoom& live = m_whiteboard.core().model.live;
    bindTo(toolBox, [=, this, &live] {
        // Only those who may draw have tools.
        tools->setVisible(live.wbControlEnabled());
        // Both must hold, so losing the right to draw closes an open tool box even while
        // wbShowToolFlag stands.
        toolBox->setVisible(live.wbControlEnabled() && m_toolbar.wbShowToolFlag());
        // Opens without the right to draw, because it holds the zoom; makeActionBox hides the
        // other buttons itself.
        actionBox->setVisible(m_toolbar.wbShowActionFlag());
        refit();
    });
    return box(column({tools, toolBox, makeDivider(), actions, actionBox}, theme::SPACE_TINY));
}

UIButton* UIWBToolBar::toolButton(const char* name, const char* icon, const char* key) {
    // An empty tool name would leave the bare prefix as the object name, so that button is called
    // btn_wbCursor.
    UIButton* button = iconButton(QString("btn_") + (*name ? name : "wbCursor"), icon, {m_lang, key});
    // The pointer itself is captured, not a copy of the text, so name must be a constant that
    // outlives the button.
    button->onClick([this, name] { m_toolbar.selectTool(name); });
    follow(button, [this, name] { return m_toolbar.wbSelectTool() == name; });
    return button;
}

QWidget* UIWBToolBar::makeToolBox() {
    auto* tools = new QWidget;
    tools->setLayout(column({toolButton(tool::CURSOR, "cursor", "UIWBToolBar_Cursor"),
                             toolButton(tool::ARROW, "arrow-up-right", "UIWBToolBar_Arrow"),
                             toolButton(tool::PEN, "pencil", "UIWBToolBar_Pen"),
                             toolButton(tool::LINE, "slash-lg", "UIWBToolBar_Line"),
                             toolButton(tool::ELLIPSE, "circle", "UIWBToolBar_Ellipse"),
                             toolButton(tool::RECTANGLE, "square", "UIWBToolBar_Rectangle")},
                            theme::SPACE_TINY));
    return tools;
}

QWidget* UIWBToolBar::makeActionBox() {
    UIButton* zoomIn = iconButton("btnZoomIn", "zoom-in", {m_lang, "UIWBToolBar_ZoomIn"});
    zoomIn->onClick([this] { m_whiteboard.wbMax(); });
    UIButton* actual = iconButton("btnActualSize", "aspect-ratio", {m_lang, "UIWBToolBar_ActualSize"});
    actual->onClick([this] { m_whiteboard.wbMid(); });
    UIButton* zoomOut = iconButton("btnZoomOut", "zoom-out", {m_lang, "UIWBToolBar_ZoomOut"});
    zoomOut->onClick([this] { m_whiteboard.wbMin(); });
    // The rubber sits among the actions but is a tool: it shares wbSelectTool with the tool box,
    // so picking it puts out the tool that was lit before.
    UIButton* rubber = toolButton(tool::RUBBER, "eraser", "UIWBToolBar_Rubber");
    UIButton* clear = iconButton("btnClear", "trash3", {m_lang, "UIWBToolBar_Clear"});
    clear->onClick([this] { m_whiteboard.wbBrush(); });

    auto* actions = new QWidget;
    actions->setLayout(column({zoomIn, actual, zoomOut, rubber, clear}, theme::SPACE_TINY));
    const LiveRoom& live = m_whiteboard.core().model.live;
    // Needs no refit of its own, as the binding in makeStrip reads wbControlEnabled too and ends
    // in one.
    bindTo(actions, [rubber, clear, &live] {
        rubber->setVisible(live.wbControlEnabled());
        clear->setVisible(live.wbControlEnabled());
    });
    return actions;
}

QWidget* UIWBToolBar::makePropertyBox() {
    const auto pickerButton = [this](const char* picker, const char* icon, const char* key) {
        UIButton* button = iconButton(QString("btn_") + picker, icon, {m_lang, key});
        button->onClick([this, picker] { m_toolbar.togglePicker(picker); });
        follow(button, [this, picker] { return m_toolbar.wbSelectProperty() == picker; });
        return button;
    };
    QWidget* lineColors = makeColorPicker(picker::LINE_COLOR, false);
    QWidget* fillColors = makeColorPicker(picker::FILL_COLOR, true);
    QWidget* thicknesses = makeThicknessPicker();
    QFrame* buttons = box(row({pickerButton(picker::LINE_COLOR, "palette", "UIWBToolBar_LineColor"),
                               pickerButton(picker::FILL_COLOR, "paint-bucket", "UIWBToolBar_FillColor"),
                               pickerButton(picker::THICKNESS, "border-width", "UIWBToolBar_Thickness")},
                              theme::SPACE_TINY));
    buttons->setObjectName("propertyBox");
    auto* properties = new QWidget;
    // Left alignment keeps each panel at its own width. Without it the short row of three buttons
    // would be stretched to the width of the open picker.
    properties->setLayout(column({{buttons, Qt::AlignLeft},
                                  {lineColors, Qt::AlignLeft},
                                  {fillColors, Qt::AlignLeft},
                                  {thicknesses, Qt::AlignLeft}},
                                 theme::SPACE_TINY));
    // One value names the open picker, so no two show together, and a value that matches none
    // closes all three.
    bindTo(properties, [=, this] {
        lineColors->setVisible(m_toolbar.wbSelectProperty() == picker::LINE_COLOR);
        fillColors->setVisible(m_toolbar.wbSelectProperty() == picker::FILL_COLOR);
        thicknesses->setVisible(m_toolbar.wbSelectProperty() == picker::THICKNESS);
        refit();
    });
    return properties;
}

QWidget* UIWBToolBar::makeColorPicker(const char* name, bool isFill) {
    BaseModelLocator& settings = m_toolbar.settings;
    // The buttons read these observables long after this call has returned. Capturing a reference
    // by reference binds to the object it refers to, here inside the settings, and not to the
    // local name; the settings must therefore outlive the buttons.
    const Observable<double>& color = isFill ? settings.wbFillColor : settings.wbLineColor;
    const Observable<double>& alpha = isFill ? settings.wbFillAlpha : settings.wbLineAlpha;
    auto* grid = row({}, theme::SPACE_TINY);
    // Indexes 0 to 2 take the first three colours and index 3 the opacity 0; 4 to 6 and 7, then 8
    // to 10 and 11, go on likewise. The 12 is the nine colours plus the three opacities, so both
    // tables and this bound must change together.
    for (int index = 0, swatch = 0, opacity = 0; index < 12; ++index) {
        if (index % 4 == 3) {
            const double value = OPACITIES[opacity++];
            auto* button = (new UIButton(percent(value), UIButton::Flat))->sized(UIButton::Small);
            // The names end in _alpha_0, _alpha_0.5 and _alpha_1.
            button->setObjectName(QString("%1_alpha_%2").arg(name).arg(value));
            bindAccessibleName(button,
                               [this, value] { return m_lang.getStrings("UIWBToolBar_Opacity", percent(value)); });
            button->onClick([this, isFill, value] {
                isFill ? m_toolbar.setFillColorAlpha(value) : m_toolbar.setLineColorAlpha(value);
            });
            // Opacities are compared with a tolerance of half a percent: 0.498 still lights the
            // 50% button, 0.49 lights none.
            follow(button, [&alpha, value] { return qAbs(alpha() - value) < 0.005; });
            grid->addWidget(button);
            continue;
        }
        const Swatch& entry = COLORS[swatch++];
        auto* button = new SwatchButton(entry.color);
        // Six hexadecimal digits with leading zeros, so blue ends in 0000ff and not in ff.
        button->setObjectName(QString("%1_%2").arg(name).arg(entry.color, 6, 16, QChar('0')));
        bindAccessibleName(button, {m_lang, entry.key});
        bindToolTip(button, {m_lang, entry.key});
        // The settings keep colours as doubles. A 24-bit number fits a double exactly, so the
        // plain comparison below can't miss by rounding.
        connect(button, &QAbstractButton::clicked, this, [this, isFill, value = double(entry.color)] {
            isFill ? m_toolbar.setFillColor(value) : m_toolbar.setColor(value);
        });
        follow(button, [&color, value = double(entry.color)] { return color() == value; });
        grid->addWidget(button);
    }
    QFrame* picker = box(grid);
    picker->setObjectName(isFill ? "fillColorBox" : "colorBox");
    return picker;
}

QWidget* UIWBToolBar::makeThicknessPicker() {
    auto* sizes = row({}, theme::SPACE_TINY);
    const Observable<double>& lineSize = m_toolbar.settings.wbLineSize;
    for (const double thickness : THICKNESSES) {
        auto* button = (new UIButton(QString::number(thickness), UIButton::Flat))->sized(UIButton::Small);
        button->setObjectName(QString("thickness_%1").arg(thickness));
        bindAccessibleName(button,
                           [this, thickness] { return m_lang.getStrings("UIWBToolBar_ThicknessOf", thickness); });
        button->onClick([this, thickness] { m_toolbar.setThickness(thickness); });
        // A size that is not in the table, such as 3, leaves all the buttons unlit.
        follow(button, [&lineSize, thickness] { return lineSize() == thickness; });
        sizes->addWidget(button);
    }
    QFrame* picker = box(sizes);
    picker->setObjectName("thicknessBox");
    return picker;
}

} // namespace parlobox
