#pragma once

#include <QWidget>

namespace parlobox {

class Handwrite;
class HandwriteVideo;
class IconButton;
class SharedSurface;
struct Core;

/// One board with its hide button on it.
class UIHandwriteVideo : public QWidget {
    Q_OBJECT

public:
    UIHandwriteVideo(Core& core, HandwriteVideo& view, QWidget* parent = nullptr);

    HandwriteVideo& view;
    /// Only the board in the small slot can be hidden.
    void setHideButton(bool shown);

protected:
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    SharedSurface* m_surface;
    IconButton* m_imgHide;
    bool m_hideButton = false;
};

/// The handwriting tab: the host's board in the big slot and the speaker's in a small one on its corner; a board
/// that is open alone takes the big slot. The bar offers the snapshot.
class UIHandwrite : public QWidget {
    Q_OBJECT

public:
    UIHandwrite(Core& core, Handwrite& handwrite, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeBar();
    /// Puts the boards into their slots.
    void setHandwriteSize();

    Core& m_core;
    Handwrite& m_handwrite;
    QWidget* m_stage;
    UIHandwriteVideo* m_serverHandwriteView;
    UIHandwriteVideo* m_micHandwriteView;
    IconButton* m_imgHide = nullptr;
};

} // namespace parlobox
