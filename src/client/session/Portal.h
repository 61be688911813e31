#pragma once

#include "platform/system/Clock.h"
#include "platform/system/Observable.h"

namespace parlobox {

struct Core;

/// The web portal: which page it shows, and what the page's script asks for.
class Portal : public QObject {
    Q_OBJECT

public:
    explicit Portal(Core& core);

    /// "" while no page is shown.
    Observable<QString> url;

    void showIe();
    /// Shows the page that the launch text named for coming back, else the start page.
    void showBackIe();
    /// The same after a pause in which the user can read why his entry failed.
    void showBackIeLater();

    void jsCallAsLive(const QString& launchText);
    void jsCallAsDemand(const QString& videoUrl);

signals:
    void liveRequested(const QString& launchText);
    void demandRequested(const QString& videoUrl);

private:
    void openUrl(const QString& address);

    Core& m_core;
    Timer m_wayBack;
};

} // namespace parlobox
