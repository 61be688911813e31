#pragma once

#include <QObject>

namespace parlobox {

struct Core;
class Library;

/// Votes, from the question to the saved result.
class Voting : public QObject {
    Q_OBJECT

public:
    Voting(Core& core, Library& library);
};

} // namespace parlobox
