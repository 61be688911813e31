/*
 * Holds the widgets that show notices, together with the core and popup layer they work on.
 */
#pragma once

#include "ui/toolkit/UIAlert.h"
#include "ui/toolkit/UILoad.h"
#include "ui/toolkit/UIPop.h"
#include "ui/toolkit/UITips.h"

namespace parlobox {

class Client;
struct Core;

/// Shows what logic asks for through Notices.
class NoticeViews : public QObject {
public:
    NoticeViews(Client& client, PopupLayer& popups);

private:
    void closeWin();
    void downloadFile(const QUrl& url, const QString& fileName);

    // Must stay declared before the widgets: members are initialised in this order, and the
    // widgets are given m_core.clock.
    Core& m_core;
    PopupLayer& m_popups;
    UIAlert m_alert;
    UIPop m_toast;
    UILoad m_loading;
    UITips m_tips;
};

} // namespace parlobox
