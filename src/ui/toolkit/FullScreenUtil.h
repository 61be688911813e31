#pragma once

#include "platform/system/Observable.h"
#include "ui/toolkit/Popup.h"

#include <QColor>

#include <vector>

namespace parlobox {

class UIButton;

/// Where a widget lies on the full-screen overlay. An anchor is a distance from that edge; -1 is none.
/// The default gives the widget the whole overlay.
struct FullScreenRule {
    bool centerHorizontally = false;
    bool centerVertically = false;
    bool stretchProportional = false;
    int anchorLeft = -1;
    int anchorRight = -1;
    int anchorTop = -1;
    int anchorBottom = -1;

    /// `own` is the size that the widget had before it was moved.
    QRect place(QSize own, QSize screen) const;
};

/// Puts the window into full screen under a plain overlay, onto which widgets can be moved for the time being.
/// Escape, the overlay's button and the desktop's own means all end it. One per window.
class FullScreenUtil : public Popup {
    Q_OBJECT

public:
    explicit FullScreenUtil(PopupLayer& layer);
    /// The window's overlay, made on first use.
    static FullScreenUtil& of(PopupLayer& layer);

    /// Who asked for full screen; set and read by the callers alone.
    QString kind;
    /// Follows changes inside `bindTo`.
    bool isFullScreen() const { return m_isFullScreen(); }

    /// Ignored while the overlay is up.
    void goFullScreen(const QColor& background = QColor(0xC4EAFF));
    /// Does nothing while the overlay is down.
    void addElement(QWidget* element, const FullScreenRule& rule = {});
    /// Puts one widget back where it was.
    void removeChild(QWidget* element);
    void exitFullScreen() { hide(); }

protected:
    void fit() override;
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Moved {
        QPointer<QWidget> element;
        /// Keeps the element's place, stretch and alignment in its layout.
        QPointer<QWidget> standIn;
        QSize ownSize;
        FullScreenRule rule;
    };

    void putBack(const Moved& moved);
    void takeDown();

    Observable<bool> m_isFullScreen;
    bool m_wasFullScreenBefore = false;
    QColor m_background;
    UIButton* m_exit;
    std::vector<Moved> m_moved;
};

} // namespace parlobox
