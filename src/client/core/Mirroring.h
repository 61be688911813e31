#pragma once

#include "client/core/QmliveController.h"

namespace parlobox {

struct SynchEvent {
    static constexpr EventType SYNCH_EVENT{"synchEvent"};

    double synch = NaN;

    void fields(auto&& visit) { visit("synch", synch, NEEDED); }
};

struct SynchOperateEvent {
    static constexpr EventType SYNCH_OPERATE_EVENT{"synchOperateEvent"};

    Text operateUserID;
    Text operateCode;
    Value operateObj;

    void fields(auto&& visit) {
        visit("operateUserID", operateUserID);
        visit("operateCode", operateCode, NEEDED);
        visit("operateObj", operateObj);
    }
};

/// Repeats the host's view operations (scrolling, zooming, choosing a panel) on every client. Features at every
/// level mirror and apply operations, which is why this lives in the core.
class Mirroring {
public:
    using Operation = std::function<void(const Value& operateObj)>;

    Mirroring(QmliveModelLocator& model, QmliveController& bus);

    bool cbSynchOperate() const { return m_cbSynchOperate; }
    void setSynchOperate(bool on);
    /// Stops mirroring without telling the room, which is gone.
    void reset();

    /// Sends an own operation, if this client mirrors.
    void dispatcherSynchOperateEvent(const QString& operateCode, const Value& operateObj = nullptr);
    /// Says how another client's operation is applied. A code that nobody applies is ignored.
    void onOperation(const QString& operateCode, Operation apply);

private:
    void handleSynch(const SynchEvent& event);
    void handleOperation(const SynchOperateEvent& event);

    QmliveModelLocator& m_model;
    QmliveController& m_bus;
    QHash<QString, Operation> m_operations;
    bool m_cbSynchOperate = false;
    bool m_synchOperateContinue = true;
};

} // namespace parlobox
