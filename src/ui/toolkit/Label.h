#pragma once

#include "ui/toolkit/Caption.h"

#include <QLabel>

namespace parlobox {

/// A label that never reads its text as markup, so it may show what a peer wrote.
class Label : public QLabel {
    Q_OBJECT

public:
    enum Role { Body, Display, Title, Strong, Muted, Small, Tip, Accent, Error };

    explicit Label(const Caption& caption = {}, Role role = Body, QWidget* parent = nullptr);

    void setCaption(const Caption& caption);
    void setRole(Role role);

    /// Keeps to one line and ends in an ellipsis when space is short; the tooltip then holds the whole text.
    Label* elided();
    /// Breaks into lines, inside a word where there is no other way.
    Label* wrapped();
    Label* centered();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString oneLine() const;

    CaptionBinding m_caption;
    bool m_elided = false;
};

/// A small pill with a word or a count. It is hidden while its text is empty.
class Badge : public QLabel {
    Q_OBJECT

public:
    enum Tone { Neutral, Accent, Solid, Danger };

    explicit Badge(const Caption& caption = {}, Tone tone = Neutral, QWidget* parent = nullptr);

    void setCaption(const Caption& caption);
    void setTone(Tone tone);

private:
    CaptionBinding m_caption;
};

/// For a control that has no text of its own.
void bindAccessibleName(QWidget* control, const Caption& name);
/// Tooltips are shown as plain text in every window that has a PopupLayer.
void bindToolTip(QWidget* control, const Caption& tip);

} // namespace parlobox
