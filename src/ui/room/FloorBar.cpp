/*
 * Lays out the bottom bar and binds its buttons to the room model, the stage and the right column.
 * The model's mode and the user's mic state select one of a few constant looks for the mic button,
 * while the stage decides whether a press acts and carries it out. The column switches hold no
 * state of their own: they ask UIRight and call back into it. The bindings keep references to the
 * client and to the column, so both must outlive the bar.
 */
#include "ui/room/FloorBar.h"

#include "client/Client.h"
#include "client/core/Core.h"
#include "client/stage/Stage.h"
#include "ui/room/Controls.h"
#include "ui/room/FloorStatus.h"
#include "ui/room/UIRight.h"
#include "ui/toolkit/Layouts.h"

#include <QBoxLayout>

namespace parlobox {

namespace {

struct MicLook {
    const char* icon;
    const char* key;
    UIButton::Kind kind;
};

constexpr MicLook RAISE_HAND{"hand-index-thumb", "UIRight_RaiseHand", UIButton::Primary};
constexpr MicLook LOWER_HAND{"hand-index-thumb-fill", "UIRight_LowerHand", UIButton::Secondary};
constexpr MicLook STOP_SPEAKING{"mic-mute-fill", "UIRight_StopSpeaking", UIButton::Secondary};
constexpr MicLook JOIN_WALL{"camera-video-fill", "UIRight_JoinWall", UIButton::Primary};
constexpr MicLook LEAVE_WALL{"camera-video-off-fill", "UIRight_LeaveWall", UIButton::Secondary};

/// So that the bar keeps still when the caption changes.
constexpr int MIC_BUTTON_WIDTH = 150;

// Returns a reference to one of the constants above, never a copy, because showMicState compares
// looks by address. The mode is tested first, so outside ROOM_MODE_0 even the current speaker gets
// a wall look. Within it, the user who has the floor gets STOP_SPEAKING whatever his onMic value
// is.
const MicLook& micLook(const QmliveModelLocator& model) {
    const bool isIdle = model.self().onMic() == 0;
    if (model.room().roomMode() != ROOM_MODE_0)
        return isIdle ? JOIN_WALL : LEAVE_WALL;
    if (model.isSelf(model.live.currentMicUser()))
        return STOP_SPEAKING;
    return isIdle ? RAISE_HAND : LOWER_HAND;
}

} // namespace

FloorBar::FloorBar(Client& client, UIRight& rightBox)
    : micButton(barButton("micButton", {}, {})),
      inviteButton(barButton("inviteButton", "person-plus", {client.core.lang, "UIRight_Invite"})),
      filesButton(barButton("filesButton", "folder2-open", {client.core.lang, "UIRight_Files"})),
      m_client(client) {
    // Two sides of equal width keep the controls in the middle.
    QWidget* status = new FloorStatus(client.core, client.wall);
    QWidget* switches = makeColumnSwitches(rightBox);
    // Ignoring the width hints lets the equal stretch factors alone divide the space, so a long
    // speaker's name cannot push the buttons aside.
    for (QWidget* side : {status, switches})
        side->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    styleAsBar(*this, row({{status, 1}, micButton, inviteButton, filesButton, {switches, 1}}), Qt::TopEdge);
    showMicState();
}

void FloorBar::showMicState() {
    const Core& core = m_client.core;
    micButton->setMinimumWidth(MIC_BUTTON_WIDTH);
    observe(
        this, [&core] { return &micLook(core.model); },
        [this, &core](const MicLook* look) {
            micButton->setCaption({core.lang, look->key});
            micButton->setKind(look->kind);
            micButton->withIcon(look->icon);
        });
    // Lit only while the hand is up; STOP_SPEAKING and the wall looks leave the button unlit.
    followState(micButton, [&core] { return &micLook(core.model) == &LOWER_HAND; });

    // In the Venue mode the same place holds the wall button, which has tests of its own.
    Stage& stage = m_client.stage;
    const auto isVenue = [&core] { return core.model.room().roomMode() == ROOM_MODE_2; };
    // Only ROOM_MODE_2 goes to the wall handlers. ROOM_MODE_1 shares the wall looks but keeps the
    // mic handlers, so the test here differs from the one in micLook.
    const auto acts = [=, &stage] { return isVenue() ? stage.venueButtonActs() : stage.micButtonActs(); };
    micButton->onClick([=, &stage] { isVenue() ? stage.pressVenueButton() : stage.pressMicButton(); });
    inviteButton->onClick([&stage] { stage.invite(); });
    bindTo(this, [=, this, &core] {
        // A host never raises his hand; an attendee sees when the room does not let him.
        micButton->setVisible(acts() || core.model.self().isUser());
        micButton->setEnabled(acts());
        inviteButton->setVisible(core.model.self().roomAdmin() != 0);
    });
}

QWidget* FloorBar::makeColumnSwitches(UIRight& rightBox) {
    const Lang& lang = m_client.core.lang;
    UIButton* members = barButton("membersButton", "people", {lang, "UIUserList_Title"});
    members->onClick([&rightBox] { rightBox.toggleMembers(); });
    followState(members, [&rightBox] { return rightBox.showsMembers(); });

    auto* toggle = new IconToggle({"layout-sidebar-inset-reverse", {lang, "UIRoom_HideColumn"}, theme::ACCENT_TEXT},
                                  {"layout-sidebar-reverse", {lang, "UIRoom_ShowColumn"}, {}},
                                  [&rightBox] { return rightBox.isShown(); });
    toggle->setObjectName("columnToggle");
    toggle->setFocusPolicy(Qt::TabFocus);
    // Handing back the present width makes this a toggle: a closed column reports 0 and opens, one
    // that reports 300 closes.
    toggle->onClick([&rightBox] { rightBox.setRightWidth(rightBox.rightWidth()); });

    QWidget* switches = makePanel(Surface::None, row({Stretch{}, members, toggle}, theme::SPACE_TINY));
    // Without video the column holds nothing but the members, so the members button alone is
    // enough to open and close it.
    bindTo(this, [=, &rightBox] {
        members->setVisible(rightBox.offersMembers());
        toggle->setVisible(rightBox.hasVideo());
    });
    return switches;
}

} // namespace parlobox
