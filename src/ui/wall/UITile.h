#pragma once

#include "ui/streams/VideoSurface.h"
#include "ui/wall/WallContext.h"

#include <vector>

namespace parlobox {

class Tile;
class UIButton;

/// The face of a Tile. Its buttons exist only while they are wanted, so a full wall is no more than its pictures.
class UITile : public VideoSurface {
    Q_OBJECT

public:
    UITile(const WallContext& context, Tile& tile, QWidget* parent = nullptr);

protected:
    using Buttons = std::vector<UIButton*>;

    /// The buttons for the present user, left to right.
    virtual Buttons makeButtons() = 0;
    /// Small signs for the corner that the buttons otherwise cover. It may read Observables.
    virtual QStringList signs() const;
    /// To be called by the constructor of the final class, since it relies on the two above.
    void followTile();

    bool showsSelf() const;
    /// Picture and sound, on this client only.
    Buttons localToggles();
    /// The own camera and microphone.
    Buttons ownSwitches();
    void addCameraSwitch(Buttons& buttons);
    void addRemoteMicrophone(Buttons& buttons);
    /// Keeps the buttons on show without the pointer.
    void setButtonsPinned(bool pinned);
    void renewButtons();

    bool event(QEvent* event) override;
    void paintOverlay(QPainter& painter) override;

    const WallContext m_context;

private:
    bool hasKeyboard() const;
    void updateButtons();
    void dropButtons();
    void showButtons(const Buttons& buttons);
    void placeButtons();
    int cornerMargin() const;

    Tile& m_tile;
    QWidget* m_buttons = nullptr;
    QStringList m_signs;
    bool m_hovered = false;
    bool m_pinned = false;
    bool m_tabbedTo = false;
};

} // namespace parlobox
