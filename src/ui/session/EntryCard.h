#pragma once

#include "platform/system/Observable.h"

class QLayout;
class QLineEdit;
class QWidget;

// What the entry screens have in common.
namespace parlobox {

/// Centres a card in the space that an on-screen keyboard leaves.
QWidget* makeEntryCard(QLayout* content);

/// Keeps a field and a value equal, whichever changes.
void bindField(QLineEdit* field, Observable<QString>& value);

} // namespace parlobox
