#pragma once

#include <QWidget>

class QBoxLayout;

namespace parlobox {

class Lang;
class Toolbar;
class UIButton;
class Whiteboard;

/// The drawing toolbar: the tool box, the property box with its three pickers, and the action box with the zoom,
/// the rubber and the clear button. Those who may not draw keep only the zoom.
class UIWBToolBar : public QWidget {
    Q_OBJECT

public:
    UIWBToolBar(Whiteboard& whiteboard, const Lang& lang, QWidget* parent = nullptr);

    /// The width of the column of buttons, which the boards leave free; the boxes that open beside it float.
    int stripWidth() const;

private:
    QWidget* makeStrip();
    QWidget* makeToolBox();
    QWidget* makeActionBox();
    QWidget* makePropertyBox();
    QWidget* makeColorPicker(const char* name, bool isFill);
    QWidget* makeThicknessPicker();
    void refit();
    void keepToBoxes();
    void resizeEvent(QResizeEvent* event) override;
    UIButton* toolButton(const char* name, const char* icon, const char* key);

    Whiteboard& m_whiteboard;
    Toolbar& m_toolbar;
    const Lang& m_lang;
    QWidget* m_strip = nullptr;
};

} // namespace parlobox
