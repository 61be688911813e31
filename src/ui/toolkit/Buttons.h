#pragma once

#include "ui/toolkit/Caption.h"
#include "ui/toolkit/Theme.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace parlobox {

struct Metrics;

/// The product's push button: a caption, and perhaps an icon. Enter presses it while it has the focus.
/// Made checkable, it lights up in the accent colour.
class UIButton : public QPushButton {
    Q_OBJECT

public:
    enum Kind {
        Secondary,
        Primary,
        Danger,
        Flat,    ///< no face until the pointer is over it; for bars
        Overlay, ///< a translucent face, on video
        Item,    ///< a row of a menu, with a tick when checked
    };
    enum Size { Small, Medium, Large };

    explicit UIButton(const Caption& caption, Kind kind = Secondary, QWidget* parent = nullptr);

    virtual void setCaption(const Caption& caption);
    void setKind(Kind kind);
    const QString& iconName() const { return m_iconName; }

    /// A valid `tint` replaces the colour that the kind gives the icon.
    UIButton* withIcon(const QString& name, const QColor& tint = {});
    /// Adds the chevron that says a menu opens.
    UIButton* withChevron(bool shown = true);
    UIButton* sized(Size size);
    /// A button of a dialog, one with a caption and a face, is at least `mw` by `mh`: its design size of 150 by 74
    /// scaled to the window as it is now. A later change of scale leaves the button as it is.
    UIButton* scaleTo(const Metrics& metrics);
    int mw() const { return m_mw; }
    int mh() const { return m_mh; }
    /// The action lasts as long as the button.
    UIButton* onClick(std::function<void()> action);
    /// A count of unread things on the button's corner; 0 shows none.
    void setCount(int count);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;

    CaptionBinding m_caption;

private:
    QString shownText() const;
    QString trailingIcon() const;
    QColor textColor() const;
    int iconExtent() const;
    int contentWidth() const;
    void paintContent(QPainter& painter) const;
    void paintCount(QPainter& painter) const;

    Kind m_kind = Secondary;
    Size m_size = Medium;
    QString m_iconName;
    QColor m_tint;
    bool m_chevron = false;
    int m_count = 0;
    int m_mw = 0;
    int m_mh = 0;
};

/// A square button that is only an icon. Its caption is the tooltip and the accessible name.
class IconButton : public UIButton {
    Q_OBJECT

public:
    IconButton(const QString& icon, const Caption& caption, Kind kind = Flat, QWidget* parent = nullptr);

    void setCaption(const Caption& caption) final;
};

/// An icon button with two faces, such as a microphone that is open or muted. A click changes nothing by itself:
/// the owner acts on it and the button follows `isOn`, so it cannot show a state that the room does not have.
class IconToggle : public IconButton {
    Q_OBJECT

public:
    struct Face {
        QString icon;
        Caption caption;
        QColor tint;
    };

    /// `isOn` is a function of Observables.
    IconToggle(const Face& on, const Face& off, const std::function<bool()>& isOn, Kind kind = Flat,
               QWidget* parent = nullptr);
};

// One look in the style sheet serves as QMCheckBoxSkin and QMLoginCheckBoxSkin, and another as QMRadioButtonSkin,
// QMRadioBlueButtonSkin and QMLoginRadioButtonSkin.
QCheckBox* makeCheckBox(const Caption& caption);
QRadioButton* makeRadioButton(const Caption& caption);

} // namespace parlobox
