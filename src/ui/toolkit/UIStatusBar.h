#pragma once

#include "ui/toolkit/Caption.h"

#include <QFrame>

namespace parlobox {

/// The bar across the top of the login screen: the product's mark and name, and a status such as the server in use.
class UIStatusBar : public QFrame {
    Q_OBJECT

public:
    UIStatusBar(const Caption& title, const Caption& status, QWidget* parent = nullptr);

    /// Adds a control at the right end.
    void addWidget(QWidget* widget);
};

} // namespace parlobox
