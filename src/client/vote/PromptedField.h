#pragma once

#include "platform/system/Observable.h"

#include <QString>

namespace parlobox {

/// A text field that shows its prompt as its own text while it is empty and has no focus, in a look of its own.
/// What the field holds is `text`, the prompt included, since a vote sends an option's prompt as its text.
struct PromptedField {
    Observable<QString> text;
    Observable<QString> prompt;
    /// The prompt's look.
    Observable<bool> prompting;
    bool focused = false;

    void focusIn() {
        focused = true;
        if (text() == prompt())
            text = QString();
        prompting = false;
    }
    void focusOut() {
        focused = false;
        applyFocusOut();
    }
    void applyFocusOut() {
        const bool empty = text().isEmpty() || text() == prompt();
        if (empty)
            text = prompt();
        prompting = empty;
    }
    /// Typed text is kept; a field that shows the old prompt shows the new one.
    void setPrompt(const QString& next) {
        const bool showsPrompt = !focused && text() == prompt();
        prompt = next;
        if (showsPrompt) {
            text = next;
            prompting = true;
        }
    }
    bool showsPrompt() const { return text() == prompt(); }
};

} // namespace parlobox
