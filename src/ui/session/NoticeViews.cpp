/*
 * Connects the signals of Notices to the widgets that show them: alert, toast, loading sign and
 * tips. Requests that need more than one call, such as closing everything or saving a file, go
 * through methods here. The end of a stay closes all popups, and the view state decides how far
 * the toast keeps from the foot of the window.
 */
#include "ui/session/NoticeViews.h"

#include "client/Client.h"
#include "client/core/Core.h"
#include "client/session/Session.h"
#include "ui/toolkit/PopupLayer.h"

#include <QFileDialog>

namespace parlobox {

NoticeViews::NoticeViews(Client& client, PopupLayer& popups)
    : m_core(client.core),
      m_popups(popups),
      m_alert(popups, m_core.clock),
      m_toast(popups, m_core.clock),
      m_loading(popups),
      m_tips(popups, m_core.clock, m_core.random,
             {.tipsList = [&client] { return client.session.startup.tipsList(); },
              .checkPortFlag = [this] { return m_core.model.connections.checkPortFlag; }}) {
    const Notices* notices = &m_core.notices;
    connect(notices, &Notices::toast, &m_toast, &UIPop::show);
    connect(notices, &Notices::closeToast, &m_toast, &UIPop::close);
    connect(notices, &Notices::alert, &m_alert, &UIAlert::show);
    // A lambda adapts the signal, which carries a question and an action, to a method that takes a
    // further argument between them.
    connect(notices, &Notices::showYesAndNo, this, [this](const QString& question, const std::function<void()>& yes) {
        m_alert.showYesAndNo(question, {}, yes);
    });
    connect(notices, &Notices::showLoading, this, [this](const QString& text) { m_loading.show(text); });
    connect(notices, &Notices::closeLoading, &m_loading, &UILoad::close);
    connect(notices, &Notices::showTips, &m_tips, &UITips::show);
    connect(notices, &Notices::tipsSubject, &m_tips, &UITips::subject);
    connect(notices, &Notices::tipsMessage, &m_tips, &UITips::sm);
    connect(notices, &Notices::closeTips, &m_tips, &UITips::close);
    connect(notices, &Notices::busyChanged, this,
            [this](bool busy) { m_popups.window().setCursor(busy ? Qt::BusyCursor : Qt::ArrowCursor); });
    connect(notices, &Notices::closeWin, this, &NoticeViews::closeWin);
    connect(notices, &Notices::downloadFile, this, &NoticeViews::downloadFile);
    connect(&m_core.stay, &Stay::ended, &popups, &PopupLayer::closeAll);
    // Only the room has a bar at its foot. Above where it would be, a toast covers the login card of a low window;
    // elsewhere it keeps clear of the login's version line only.
    observe(this, m_core.model.view.currentStateIndex, [this](ViewState state) {
        m_toast.setFootBar(state == STATE_VIEW_ROOM ? theme::BAR_HEIGHT : theme::SPACE_LARGE);
    });
}

// Closes the four notices and the open menus, whereas the end of a stay calls closeAll() on the
// popup layer.
void NoticeViews::closeWin() {
    m_loading.close();
    m_alert.close();
    m_tips.close();
    m_toast.close();
    m_popups.closeMenus();
}

// Asks where to save first and sends the request only once a path is chosen; cancelling sends
// nothing.
void NoticeViews::downloadFile(const QUrl& url, const QString& fileName) {
    auto* dialog = new QFileDialog(&m_popups.window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // Keeps only the last part of the name, so that "docs/plan.pdf" is proposed as "plan.pdf" and
    // does not steer the dialog to another folder.
    dialog->selectFile(QFileInfo(fileName).fileName());
    // The address is captured by copy, because the user answers long after this method has
    // returned.
    connect(dialog, &QFileDialog::fileSelected, this, [this, url](const QString& path) {
        m_core.http.send({.url = url.toString(QUrl::FullyEncoded), .saveTo = path}, this,
                         [this](const HttpReply& reply) {
                             if (!reply.ok)
                                 m_toast.show(m_core.lang.getString("Public_RequestFails"));
                         });
    });
    // open() returns at once, so the dialog lives on the heap and deletes itself on closing.
    dialog->open();
}

} // namespace parlobox
