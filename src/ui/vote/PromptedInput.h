#pragma once

#include "ui/toolkit/TextField.h"

namespace parlobox {

struct PromptedField;

/// A text field that shows a PromptedField: its text, its prompt in a quieter look, and its focus.
class PromptedInput : public TextField {
    Q_OBJECT

public:
    PromptedInput(PromptedField& field, const Caption& name, QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    PromptedField& m_field;
};

} // namespace parlobox
