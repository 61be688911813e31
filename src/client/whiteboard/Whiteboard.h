#pragma once

#include <QObject>

namespace parlobox {

struct Core;

/// The boards, their pages and their tools.
class Whiteboard : public QObject {
    Q_OBJECT

public:
    explicit Whiteboard(Core& core);
};

} // namespace parlobox
