#pragma once

#include "ui/toolkit/Caption.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace parlobox {

/// One line of input. Connect to `submitted`: an Enter that belongs to the input method does not send it.
class TextField : public QLineEdit {
    Q_OBJECT

public:
    /// `name` is the accessible name, and the placeholder unless `placeholder` has a text.
    explicit TextField(const Caption& name, const Caption& placeholder = {}, QWidget* parent = nullptr);

    TextField* withIcon(const QString& icon);
    /// Outlines the field in red until its text changes.
    void markInvalid();

signals:
    void submitted();

protected:
    void inputMethodEvent(QInputMethodEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    bool m_composing = false;
};

/// Several lines of input. Tab leaves it. (The whiteboard has a TextArea of its own.)
class TextBox : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TextBox(const Caption& name, const Caption& placeholder = {}, QWidget* parent = nullptr);

    /// Makes Enter send `submitted`; Shift+Enter still starts a new line.
    void setSubmitsOnEnter(bool submits) { m_submitsOnEnter = submits; }

signals:
    void submitted();

protected:
    void inputMethodEvent(QInputMethodEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_submitsOnEnter = false;
    bool m_composing = false;
};

/// A control with its name in small type above it, as in a form.
QWidget* makeFormField(const Caption& name, QWidget* control);

} // namespace parlobox
