#pragma once

#include "ui/toolkit/Caption.h"

#include <QWidget>

class QBoxLayout;

namespace parlobox {

class IconView;
class Label;
class Spinner;

/// What an area shows in place of its content: that it is empty, loading, or has failed.
class Placeholder : public QWidget {
    Q_OBJECT

public:
    explicit Placeholder(QWidget* parent = nullptr);
    /// Starts in the empty state.
    Placeholder(const QString& icon, const Caption& title, const Caption& detail = {}, QWidget* parent = nullptr);

    void showEmpty(const QString& icon, const Caption& title, const Caption& detail = {});
    void showLoading(const Caption& title, const Caption& detail = {});
    void showError(const Caption& title, const Caption& detail = {});

    /// Adds a button below the text, such as "Try again". The caller shows and hides it.
    void addButton(QWidget* button);

private:
    void present(bool loading, const Caption& title, const Caption& detail);

    IconView* m_icon;
    Spinner* m_spinner;
    Label* m_title;
    Label* m_detail;
    QBoxLayout* m_buttons;
    CaptionBinding m_detailShown;
};

} // namespace parlobox
