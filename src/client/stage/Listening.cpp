#include "client/stage/Listening.h"

#include "client/stage/ControlEvents.h"
#include "client/stage/StageContext.h"

#include <algorithm>

namespace parlobox {

Listening::Listening(StageContext& stage) : m_stage(stage), m_countdown(stage.core.clock) {
    stage.handle(ListenEvent::LISTEN_EVENT, this, &Listening::onListen);
    connect(&stage.core.stay, &Stay::ended, this, [this] { close(true); });
}

void Listening::show(int seconds) {
    m_listenTime = std::max(seconds, 0);
    m_countdown.stop();
    m_countdown.start(1s, [this] { tick(); });
    m_counting = true;
    emit started();
}

void Listening::close(bool quiet) {
    if (!isCounting())
        return;
    m_countdown.stop();
    m_counting = false;
    if (!quiet && m_stage.room().listenFlag() == 1)
        emit m_stage.core.stay.expel(m_stage.core.lang.getString("UIListeningWin_Exit"));
}

void Listening::followRoom(double seconds) {
    if (m_stage.self().visitor() == 1 && m_stage.room().listenFlag() == 1)
        show(toInt(seconds));
    else
        close(true);
}

void Listening::onListen(const ListenEvent& event) {
    if (event.listenFlag == m_stage.room().listenFlag())
        return;
    m_stage.room().listenFlag = event.listenFlag;
    Core& core = m_stage.core;
    const char* mode = event.listenFlag == 1 ? "ListenHandlerCommand_OpenListen" : "ListenHandlerCommand_CloseListen";
    emit core.notices.systemLine(
        core.lang.getStrings("ListenHandlerCommand_OperationTip", core.getOperatorTitle(event.operatorType)) +
        core.lang.getString(mode));
    followRoom(event.listenTime);
}

void Listening::tick() {
    m_listenTime = listenTime() - 1;
    if (listenTime() < 1)
        close();
}

} // namespace parlobox
