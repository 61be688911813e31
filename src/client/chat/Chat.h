#pragma once

#include <QObject>

namespace parlobox {

struct Core;

/// The chat: its lines, sending, emoticons.
class Chat : public QObject {
    Q_OBJECT

public:
    explicit Chat(Core& core);
};

} // namespace parlobox
