/*
 * Carries view operations between clients over the bus. Own operations leave through
 * dispatcherSynchOperateEvent, received ones are looked up by code in handleOperation, and
 * m_synchOperateContinue links the two paths so that a received operation is not sent back.
 */
#include "client/core/Mirroring.h"

#include "client/core/QmliveModelLocator.h"

namespace parlobox {

Mirroring::Mirroring(QmliveModelLocator& model, QmliveController& bus) : m_model(model), m_bus(bus) {
    bus.handle(SynchEvent::SYNCH_EVENT, this, &Mirroring::handleSynch);
    bus.handle(SynchOperateEvent::SYNCH_OPERATE_EVENT, this, &Mirroring::handleOperation);
}

void Mirroring::setSynchOperate(bool on) {
    m_cbSynchOperate = on;
    // The room's own synch value is not set here but in handleSynch, when the event is handled.
    m_bus.dispatch(SynchEvent::SYNCH_EVENT, SynchEvent{.synch = on ? 1.0 : 0.0});
}

void Mirroring::reset() {
    m_cbSynchOperate = false;
    m_synchOperateContinue = true;
}

void Mirroring::dispatcherSynchOperateEvent(const QString& operateCode, const Value& operateObj) {
    // Applying a received operation makes the view report it again; that one echo is swallowed.
    if (!m_cbSynchOperate || !std::exchange(m_synchOperateContinue, true))
        return;
    m_bus.dispatch(SynchOperateEvent::SYNCH_OPERATE_EVENT,
                   SynchOperateEvent{m_model.self().id(), operateCode, operateObj});
}

void Mirroring::onOperation(const QString& operateCode, Operation apply) {
    // QHash::emplace replaces an existing value, so the last handler registered for a code
    // applies.
    m_operations.emplace(operateCode, std::move(apply));
}

void Mirroring::handleSynch(const SynchEvent& event) {
    m_model.room().synch = event.synch;
}

void Mirroring::handleOperation(const SynchOperateEvent& event) {
    if (m_model.isSelf(event.operateUserID))
        return;
    // Must be cleared before apply runs, since the view may report the change during that call.
    m_synchOperateContinue = false;
    // An unknown code yields an empty function, which tests false.
    if (const Operation apply = m_operations.value(event.operateCode))
        apply(event.operateObj);
}

} // namespace parlobox
