/*
 * Lays out the card shared by the entry screens and ties text fields to observable values.
 */
#include "ui/session/EntryCard.h"

#include "ui/toolkit/Layouts.h"
#include "ui/toolkit/ScrollerUtil.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>

namespace parlobox {

QWidget* makeEntryCard(QLayout* content) {
    constexpr int CARD_WIDTH = 400;
    QFrame* card = makePanel(Surface::Card, content);
    card->setFixedWidth(CARD_WIDTH);
    // A window too low for the card scrolls it, rather than squeezing its fields until their edges are cut.
    card->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    card->setObjectName("entryCard");

    auto* area = new QWidget;
    area->setLayout(column({Stretch{}, row({Stretch{}, card, Stretch{}}), Stretch{}}));
    const QInputMethod* input = QGuiApplication::inputMethod();
    // Raises the bottom margin by the keyboard's height, so that the stretches centre the card in
    // what is left. With the keyboard gone the height is 0 and the margin closes.
    QObject::connect(input, &QInputMethod::keyboardRectangleChanged, area,
                     [area, input] { area->setContentsMargins(0, 0, 0, qRound(input->keyboardRectangle().height())); });
    return new ScrollerUtil(area);
}

void bindField(QLineEdit* field, Observable<QString>& value) {
    // The comparison ends the round trip from typing to value and back. It also matters for
    // editing, as setText() moves the cursor to the end.
    observe(field, value, [field](const QString& text) {
        if (field->text() != text)
            field->setText(text);
    });
    // The value is held by reference and must outlive the field.
    QObject::connect(field, &QLineEdit::textChanged, field, [&value](const QString& text) { value = text; });
}

} // namespace parlobox
