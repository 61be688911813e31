/*
 * Text inputs that report Enter as `submitted`. In both classes inputMethodEvent records whether a
 * composition is open, and keyPressEvent reads that flag to swallow an Enter pressed meanwhile.
 * Neither class checks or clears its text when it submits; that is up to the receiver.
 */
#include "ui/toolkit/TextField.h"

#include "ui/toolkit/Icons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Layouts.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>

namespace parlobox {

namespace {

bool isEnter(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

void describe(auto* field, const Caption& name, const Caption& placeholder) {
    bindAccessibleName(field, name);
    bindTo(field, [=] { field->setPlaceholderText(placeholder().isEmpty() ? name() : placeholder()); });
}

} // namespace

TextField::TextField(const Caption& name, const Caption& placeholder, QWidget* parent) : QLineEdit(parent) {
    describe(this, name, placeholder);
    // Setting the text from code clears the mark too, so call markInvalid after setText.
    connect(this, &QLineEdit::textChanged, this, [this] { theme::setStyleProperty(*this, "invalid", false); });
}

TextField* TextField::withIcon(const QString& icon) {
    m_icon = icon;
    setTextMargins(theme::ICON + theme::SPACE_SMALL, 0, 0, 0);
    return this;
}

void TextField::markInvalid() {
    theme::setStyleProperty(*this, "invalid", true);
}

void TextField::inputMethodEvent(QInputMethodEvent* event) {
    m_composing = !event->preeditString().isEmpty();
    QLineEdit::inputMethodEvent(event);
}

void TextField::keyPressEvent(QKeyEvent* event) {
    if (!isEnter(*event))
        return QLineEdit::keyPressEvent(event);
    if (m_composing)
        return;
    QLineEdit::keyPressEvent(event);
    // QLineEdit leaves Enter ignored, and it would go on to the parent, where a dialog presses its
    // default button.
    event->accept();
    emit submitted();
}

void TextField::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    paintIcon(painter, {theme::SPACE, 0, theme::ICON, height()}, m_icon,
              isEnabled() ? theme::TEXT_MUTED : theme::TEXT_DISABLED);
}

TextBox::TextBox(const Caption& name, const Caption& placeholder, QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    describe(this, name, placeholder);
}

void TextBox::inputMethodEvent(QInputMethodEvent* event) {
    m_composing = !event->preeditString().isEmpty();
    QPlainTextEdit::inputMethodEvent(event);
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    if (isEnter(*event) && m_composing)
        return;
    // Only Shift is looked at, so Ctrl+Enter submits as well. A submitting Enter never reaches the
    // base class and adds no line break.
    if (isEnter(*event) && m_submitsOnEnter && !(event->modifiers() & Qt::ShiftModifier))
        emit submitted();
    else
        QPlainTextEdit::keyPressEvent(event);
}

QWidget* makeFormField(const Caption& name, QWidget* control) {
    // The label above is a widget of its own, so the control is given the name as well.
    bindAccessibleName(control, name);
    return makePanel(Surface::None, column({new Label(name, Label::Small), control}, theme::SPACE_TINY));
}

} // namespace parlobox
