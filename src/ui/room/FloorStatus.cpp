/*
 * Turns the wall, the mic state and the user list into two lines of text. speakers() settles whose
 * names count, and headline() wraps them in a phrase that fits the same case, so the two must test
 * the sources in the same order. The second line comes from hands(), which reads two Observables
 * that countHands refreshes whenever the user list changes.
 */
#include "ui/room/FloorStatus.h"

#include "client/core/Core.h"
#include "client/wall/Wall.h"
#include "ui/toolkit/EmbedUtil.h"
#include "ui/toolkit/Icons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Layouts.h"

#include <QBoxLayout>

#include <algorithm>

namespace parlobox {

FloorStatus::FloorStatus(Core& core, Wall& wall) : m_core(core), m_wall(wall) {
    auto* icon = new IconView("mic");
    auto* speaking = (new Label([this] { return headline(); }, Label::Strong))->elided();
    auto* waiting = (new Label({}, Label::Small))->elided();
    icon->setOnDisc();
    speaking->setObjectName("speakers");
    waiting->setObjectName("raisedHands");
    setLayout(row({icon, {column({Stretch{}, speaking, waiting, Stretch{}}, 0), 1}}, theme::SPACE));

    bindTo(this, [this, icon] {
        const bool isSilent = speakers().isEmpty();
        icon->setIcon(isSilent ? "mic" : EmbedUtil::CONTROL_MIC, isSilent ? theme::TEXT_MUTED : theme::ACCENT_TEXT);
    });
    observe(
        this, [this] { return hands(); },
        [waiting](const QString& text) {
            waiting->setCaption(text);
            waiting->setVisible(!text.isEmpty());
        });

    // The list announces its changes by model signals, so each kind of change has to be connected.
    // They report later changes only, hence the first count by hand below.
    const UserList* users = &core.model.live.userList;
    connect(users, &UserList::modelReset, this, &FloorStatus::countHands);
    connect(users, &UserList::rowsInserted, this, &FloorStatus::countHands);
    connect(users, &UserList::rowsRemoved, this, &FloorStatus::countHands);
    connect(users, &UserList::dataChanged, this, &FloorStatus::countHands);
    countHands();
}

QStringList FloorStatus::speakers() const {
    QStringList names;
    // An open wall area takes precedence even when nobody is on it: the result is then empty and
    // does not fall back to the speaker or the host. Cells whose user id contains SUFFIX_CLONE add
    // no name.
    if (const WallArea* area = m_wall.currentArea()) {
        for (const auto& cell : area->cells())
            if (const UserPtr user = cell->user(); user && !user->id().str().contains(SUFFIX_CLONE))
                names.append(user->name());
    } else if (const UserPtr speaker = m_core.model.live.currentMicUser()) {
        names.append(speaker->name());
    } else if (const UserPtr host = m_core.model.live.currentServerUser()) {
        names.append(host->name());
    } else if (m_core.model.self().isServer()) {
        // A host's own client does not hold him as the room's host.
        names.append(m_core.model.self().name());
    }
    return names;
}

QString FloorStatus::headline() const {
    const Lang& lang = m_core.lang;
    const QStringList names = speakers();
    if (m_wall.currentArea())
        return names.isEmpty() ? lang.getString("FloorStatus_EmptyWall")
                               : lang.getStrings("FloorStatus_OnWall", names.join(lang.getString("FloorStatus_Comma")));
    if (names.isEmpty())
        return lang.getString("FloorStatus_Nobody");
    const LiveRoom& live = m_core.model.live;
    // Past the empty check and without a mic user, the one name is the host's. It is the user's
    // own if he is the server and the model holds no other.
    if (!live.currentMicUser())
        return m_core.model.self().isServer() && !live.currentServerUser()
                   ? lang.getString("FloorStatus_OwnTeaching")
                   : lang.getStrings("FloorStatus_Teaching", names.first());
    return m_core.model.isSelf(live.currentMicUser()) ? lang.getString("FloorStatus_OwnFloor")
                                                      : lang.getStrings("FloorStatus_Floor", names.first());
}

QString FloorStatus::hands() const {
    const Lang& lang = m_core.lang;
    if (m_core.model.room().roomMode() != ROOM_MODE_0)
        return {};
    // The user's own place goes before the plain count: second among five hands passes 2 and 5.
    if (m_ownPlace() > 0)
        return lang.getStrings("FloorStatus_OwnPlace", m_ownPlace(), m_raisedHands());
    if (m_raisedHands() == 0)
        return {};
    return lang.getStrings(m_raisedHands() == 1 ? "FloorStatus_OneHand" : "FloorStatus_Hands", m_raisedHands());
}

// Relies on the list's order: user types that compare below USER_TYPE_ISUSER, then attendees with
// onMic above 1, then those with exactly 1, then the rest. A change to that sorting breaks the
// binary searches here. For attendees with onMic 2, 1, 1, 0 the queue is the middle two, so
// m_raisedHands is 2, and the later of them gets place 2.
void FloorStatus::countHands() {
    // The queue is one stretch of the sorted list, so its ends are found without walking a crowd.
    const UserList& users = m_core.model.live.userList;
    const auto& rows = users.rows();
    const auto attendees = std::ranges::partition_point(
        rows, [](const auto& row) { return row->userType().str() < BaseUser::USER_TYPE_ISUSER; });
    const auto first =
        std::partition_point(attendees, rows.end(), [](const auto& row) { return row->isUser() && row->onMic() > 1; });
    const auto last =
        std::partition_point(first, rows.end(), [](const auto& row) { return row->isUser() && row->onMic() == 1; });
    // Searches the queue alone, so a user whose hand is down ends at `last` and gets place 0.
    const auto own = std::find(first, last, users.find(m_core.model.self().id()));
    m_raisedHands = int(last - first);
    m_ownPlace = own == last ? 0 : int(own - first) + 1;
}

} // namespace parlobox
