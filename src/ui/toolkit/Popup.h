#pragma once

#include <QFrame>
#include <QPointer>

namespace parlobox {

class PopupLayer;

/// A floating child of the window. `show()` opens it in front of its like, `hide()` closes it; it starts closed,
/// fits itself to its layout and stays inside the window. The window owns it, and it may be deleted earlier.
class Popup : public QFrame {
    Q_OBJECT

public:
    /// From the back to the front. A modal pop-up lies over all but the toast.
    enum class Level { FullScreen, Window, Status, Alert, Menu, Toast };

    Popup(PopupLayer& layer, Level level);
    ~Popup() override;

    Level level() const { return m_level; }
    bool isOpen() const { return m_open; }
    /// Showing an open pop-up brings it to the front.
    void setVisible(bool visible) final;
    /// What the close box, Escape or an outside press does.
    virtual void dismiss() { hide(); }
    /// False for a window whose closing does more than close it, which Escape therefore passes by.
    virtual bool closesByEscape() const { return true; }

    /// A side of 0 follows the content. The window's size is the limit.
    void setPreferredSize(int width, int height = 0);
    /// Dims the rest of the window and keeps the pointer and the keyboard from it.
    void setModal(bool modal);
    bool blocksWindow() const { return m_modal && m_open; }

signals:
    void opened();
    void closed();

protected:
    PopupLayer& layer() const { return m_layer; }
    /// Where a pop-up of this size goes; the result is then moved inside the window.
    /// Unless overridden it stays centred until something moves it.
    virtual QPoint placement(QSize size) const;
    virtual void fit();
    /// Makes the present size the preferred one.
    void keepSize() { m_preferredSize = size(); }

    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class PopupLayer;

    QSize wantedSize() const;
    bool takesFocus() const { return m_level != Level::Status && m_level != Level::Toast; }
    void takeFocus();
    void returnFocus();
    void raiseWithBackdrop();
    void updateBackdrop();

    PopupLayer& m_layer;
    Level m_level;
    QPointer<QWidget> m_backdrop;
    QPointer<QWidget> m_formerFocus;
    QSize m_preferredSize{0, 0};
    QPoint m_placedAt;
    bool m_open = false;
    bool m_modal = false;
};

/// The nearest position at which a box of `size` lies inside `area`; left and top are tested first.
QPoint keptInside(QPoint position, QSize size, QSize area);

} // namespace parlobox
