#pragma once

#include "ui/toolkit/Buttons.h"

class QBoxLayout;
class QFrame;

namespace parlobox {

// What the room's two bars have in common.

/// A click does not give it the focus, which stays with what the user was typing in.
UIButton* barButton(const QString& objectName, const QString& icon, const Caption& caption,
                    UIButton::Kind kind = UIButton::Flat);

/// Lights the button while `isOn`, a function of Observables, holds. A click alone does not, as it may be refused.
void followState(UIButton* button, const std::function<bool()>& isOn);

/// `edge` is the side that faces the room, and gets a hairline.
void styleAsBar(QFrame& bar, QBoxLayout* content, Qt::Edge edge);

} // namespace parlobox
