/*
 * Runs the manager's side of a roll call. Starting sends the countdown and ticks it down each
 * second; running out or pressing stop sends the end. Rollcall then takes in the server's totals
 * and calls createRollcall(), and the file name that comes back is what save() downloads. The
 * flag, totals and file name live in Rollcall, the countdown here.
 */
#include "client/rollcall/RollcallInfo.h"

#include "client/core/Core.h"
#include "client/core/StringUtil.h"
#include "client/rollcall/Rollcall.h"

namespace parlobox {

namespace {

constexpr char SERVLET_FOLDER[] = "/servlet/";
/// The end of the server's file name that the title leaves out.
constexpr int NAME_TAIL = 6;

} // namespace

RollcallInfo::RollcallInfo(Core& core, Rollcall& rollcall)
    : m_core(core), m_rollcall(rollcall), m_countdown(core.clock) {}

void RollcallInfo::show() {
    open = true;
    // While the own roll call counts down, its state stays as it is, for the timer still needs it.
    if (!isCountingDown())
        resetWin();
    emit shown();
}

// This makes the control usable again after stopRollcall() has disabled it. It leaves the timer
// alone, so close() has to stop that itself.
void RollcallInfo::resetWin() {
    startEnabled = true;
    m_rollcall.rollcallFileName = QString();
    m_rollcall.rollcallTotal = 0;
    m_rollcall.rollcallSignTotal = 0;
    countdownText = QString();
    m_rollcall.rollcallFlag = false;
}

void RollcallInfo::close(bool stopIfMine) {
    open = false;
    resetWin();
    m_countdown.stop();
    signCountdown = 0;
    // The room's record decides whose roll call it is, not the local flag, which resetWin() has
    // just cleared. Stopping leaves the control disabled until the next show(), which resets the
    // window as the timer no longer runs.
    if (stopIfMine && m_core.model.room().rollcallID() == m_core.model.self().id())
        stopRollcall();
}

void RollcallInfo::toggle() {
    // The flag stays true after a stop, so this check is what keeps a second press from sending
    // the end again.
    if (!startEnabled())
        return;
    if (m_rollcall.rollcallFlag())
        stopRollcall();
    else
        startRollcall();
}

void RollcallInfo::startRollcall() {
    if (countdownText().isEmpty()) {
        emit m_core.notices.toast(m_core.lang.getString("UIRollcallInfoWin_InputCountdown"));
        return;
    }
    // Without the room nobody would hear of the roll call, so no countdown may pretend otherwise.
    if (!m_core.bus.canSend()) {
        emit m_core.notices.toast(m_core.lang.getString("UIRollcallInfoWin_NotConnected"));
        return;
    }
    // The window counts from this number while the same number travels in the message, where it
    // sets how long the attendees' windows stay open.
    signCountdown = toInt(toNumber(countdownText()));
    m_rollcall.rollcallFlag = true;
    m_rollcall.rollcallTotal = 0;
    m_rollcall.rollcallSignTotal = 0;
    const User& self = m_core.model.self();
    m_core.bus.dispatch(
        RollcallEvent::SEND_ROLLCALL_EVENT,
        RollcallEvent{.sendUserID = self.id(), .sendUserName = self.name(), .countdown = signCountdown()});
    m_countdown.start(1s, [this] { tick(); });
}

void RollcallInfo::tick() {
    // Zero is shown for one full tick before the end is sent: from 3 the ticks give 2, 1 and 0,
    // and the fourth one stops. A start value of 0 or less stops at the first tick.
    if (signCountdown() <= 0)
        stopRollcall();
    else
        signCountdown = signCountdown() - 1;
}

void RollcallInfo::stopRollcall() {
    startEnabled = false;
    m_core.bus.dispatch(RollcallEvent::END_ROLLCALL_EVENT, RollcallEvent{.sendUserID = m_core.model.self().id()});
    m_countdown.stop();
    signCountdown = 0;
}

// The result line gets the number asked and the number missing: with 20 asked and 17 signed in,
// these are 20 and 3. The titles go along because the server writes the file.
void RollcallInfo::createRollcall() {
    const Lang& lang = m_core.lang;
    const int total = m_rollcall.rollcallTotal();
    m_core.bus.dispatch(RollcallEvent::SAVE_ROLLCALL_EVENT,
                        RollcallEvent{.sendUserID = m_core.model.self().id(),
                                      .result = lang.getStrings("UIRollcallInfoWin_RollcallResult", total,
                                                                total - m_rollcall.rollcallSignTotal()),
                                      .signTimeTitle = lang.getString("UIRollcallInfoWin_SignTimeTitle"),
                                      .accountTitle = lang.getString("UIRollcallInfoWin_AccountTitle"),
                                      .nameTitle = lang.getString("UIRollcallInfoWin_NameTitle")});
}

void RollcallInfo::save() {
    if (!m_rollcall.rollcallFileName().isEmpty())
        downloadRollcall(m_rollcall.rollcallFileName());
}

QString RollcallInfo::exportUrl(const QString& fileName) const {
    QString title = replaceFirst(fileName, "rollcall");
    // The limit keeps chopped() within the text, as it may not remove more than there is. A rest
    // of 10 characters keeps 4, one of 5 keeps none.
    title = m_core.lang.getString("UIRollcallInfoWin_Rollcall") +
            title.chopped(std::min(NAME_TAIL, int(title.size()))) + ".xls";
    // The servlet decodes the title once more than the rest.
    const QString encodedTitle =
        encodeUriComponent(encodeUriComponent(m_core.model.room().roomName().str() + '_' + title));

    const QString& servlet = m_core.model.roomInfo.httpServlet;
    // "/app/servlet/Save" becomes "/app/servlet/", while "/app/export" has no such folder and
    // becomes "/app/export/".
    const qsizetype folder = servlet.indexOf(SERVLET_FOLDER);
    // An address that ends at the servlet itself is taken as its folder.
    const QString base = folder >= 0 ? servlet.left(folder + qsizetype(strlen(SERVLET_FOLDER)))
                                     : (servlet.endsWith('/') ? servlet : servlet + '/');
    // Only the title is shortened; the server gets its own file name back in full. The random
    // number makes the addresses differ, so that a cached answer is not taken for a new one.
    return base + "Excel?fileTitle=" + encodedTitle + "&fileName=" + encodeUriComponent(fileName) +
           "&rnd=" + numberToText(m_core.random.fraction());
}

void RollcallInfo::downloadRollcall(const QString& fileName) {
    // The address has to be built before close(), whose resetWin() empties the file name that
    // save() passes in.
    m_core.links.openUrl(exportUrl(fileName));
    if (open())
        close(true);
}

} // namespace parlobox
