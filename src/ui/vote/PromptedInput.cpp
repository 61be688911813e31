/*
 * Ties a line edit to a field both ways: typing writes to the field, and changes of the field come
 * back as text.
 */
#include "ui/vote/PromptedInput.h"

#include "client/vote/PromptedField.h"
#include "ui/toolkit/Theme.h"

namespace parlobox {

PromptedInput::PromptedInput(PromptedField& field, const Caption& name, QWidget* parent)
    : TextField(name, {}, parent), m_field(field) {
    observe(this, field.text, [this](const QString& text) {
        // Setting equal text would throw the cursor to the end in the middle of typing.
        if (this->text() != text)
            setText(text);
    });
    // hasFocus() announces no change, so the focus handlers below set the same property
    // themselves.
    bindTo(this, [this] { theme::setStyleProperty(*this, "prompting", m_field.prompting() && !hasFocus()); });
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { m_field.text = text; });
}

void PromptedInput::focusInEvent(QFocusEvent* event) {
    m_field.focusIn();
    theme::setStyleProperty(*this, "prompting", false);
    TextField::focusInEvent(event);
}

void PromptedInput::focusOutEvent(QFocusEvent* event) {
    TextField::focusOutEvent(event);
    m_field.focusOut();
    theme::setStyleProperty(*this, "prompting", m_field.prompting());
}

} // namespace parlobox
