#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>

class QHelpEvent;

namespace parlobox {

/// The plain-text tooltip. `mw` is the widest that its text may be; 0 leaves that to the tip.
class UIToolTip : public QFrame {
    Q_OBJECT

public:
    explicit UIToolTip(const QString& text, int mw = 0);

    const QString& text() const { return m_text; }

private:
    QString m_text;
};

/// The tooltip that describes one user, as named lines. Lines without a value are left out.
class UIUserTip : public QFrame {
    Q_OBJECT

public:
    struct Line {
        QString name;
        QString value;
        /// Shown only with `showFlag`.
        bool detail = false;
    };

    UIUserTip(const QString& title, const QList<Line>& user, bool showFlag = true);
};

/// Where a tip goes: at an offset from the corner of `anchor`, or near the pointer without one.
struct TipPlacement {
    const QWidget* anchor = nullptr;
    int dx = 0;
    int dy = 0;
    bool alignRight = false;
    bool alignBottom = false;
};

/// Shows the tooltips of one window. `setToolTip` and an item's ToolTipRole come here by themselves, so that no
/// text is ever taken for markup.
class ToolTips : public QObject {
    Q_OBJECT

public:
    explicit ToolTips(QWidget& window);
    ~ToolTips() override;

    /// For a tip of one's own, in answer to a QEvent::ToolTip. Takes the tip over; it goes when the pointer leaves
    /// `area` (in the coordinates of `owner`; all of it when empty) or anything is pressed.
    void showToolTip(QWidget* tip, QWidget& owner, QPoint globalPointer, const TipPlacement& placement = {},
                     const QRect& area = {});
    void hide();
    bool isTip(const QObject* object) const { return object == m_tip; }

    /// The widest that the text of a control's tooltip may be.
    static void setMaximumWidth(QWidget& control, int mw);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool answer(QWidget& widget, const QHelpEvent& request);
    QPoint position(QSize size, QPoint pointer, const TipPlacement& placement) const;

    QWidget& m_window;
    QPointer<QWidget> m_tip;
    QPointer<QWidget> m_owner;
    QRect m_area;
};

} // namespace parlobox
