#pragma once

#include "platform/system/Clock.h"
#include "platform/system/Observable.h"

#include <QStringList>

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

    /// What the portal's pages call. Only the pages of bridgedAddresses() may reach them.
    void jsCallAsLive(const QString& launchText);
    void jsCallAsDemand(const QString& videoUrl);

    /// The portal's own address, also over https where it is configured over http, and the way back that one of its
    /// pages handed over, since leaving the room opens that page and it calls in turn. A way back from anywhere else
    /// gets no say.
    QStringList bridgedAddresses() const;
    /// A way back belongs to the server whose portal handed it over.
    void forgetWayBack();

signals:
    void liveRequested(const QString& launchText);
    void demandRequested(const QString& videoUrl);

private:
    void openUrl(const QString& address);

    Core& m_core;
    Timer m_wayBack;
    /// Handed over for the room being entered or stayed in.
    QString m_handedBack;
    /// The room has been left since: the page that the leaving opens is the last to be bridged with it.
    bool m_handedBackLeft = false;
    /// The way back bridged for the page now shown.
    QString m_bridgedBack;
};

} // namespace parlobox
