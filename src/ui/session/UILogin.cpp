/*
 * Builds the login screen: a status bar, the card with its fields, options and buttons, and the
 * version line. The fields and check boxes are bound to the session's LoginForm, so what the user
 * types is already there when a login method is called. Leaving the room field looks the room up,
 * and the subtitle then shows its name. The server window opens from the status bar, or when
 * switching servers fails, and is hidden along with this screen.
 */
#include "ui/session/UILogin.h"

#include "client/core/Core.h"
#include "client/session/Session.h"
#include "platform/system/Stats.h"
#include "ui/session/EntryCard.h"
#include "ui/session/UIServerWin.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Icons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Layouts.h"
#include "ui/toolkit/TextField.h"
#include "ui/toolkit/UIStatusBar.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QRadioButton>

#include <utility>

namespace parlobox {

namespace {

// Binding at creation lets the field and the form share one value from the start; `value` must
// outlive the field.
TextField* makeField(const char* name, const Caption& caption, const Caption& placeholder, const QString& icon,
                     Observable<QString>& value) {
    auto* field = (new TextField(caption, placeholder))->withIcon(icon);
    field->setObjectName(name);
    bindField(field, value);
    return field;
}

QCheckBox* makeOption(const char* name, const Caption& caption, Observable<bool>& value) {
    QCheckBox* box = makeCheckBox(caption);
    box->setObjectName(name);
    // The two connections do not chase each other, because toggled is emitted only when the state
    // really changes.
    observe(box, value, [box](bool checked) { box->setChecked(checked); });
    QObject::connect(box, &QCheckBox::toggled, box, [&value](bool checked) { value = checked; });
    return box;
}

} // namespace

// The three fields are made in the initialiser list because makeFields(), called from the body,
// places and connects them.
UILogin::UILogin(Core& core, Session& session, PopupLayer& popups)
    : m_core(core),
      m_session(session),
      m_popups(popups),
      m_tiRoomID(makeField("tiRoomID", {core.lang, "UILogin_RoomID"}, {core.lang, "UILogin_RoomIDHint"}, "door-open",
                           session.loginForm.roomID)),
      m_tiAccount(makeField("tiAccount", {core.lang, "UILogin_Account"}, {core.lang, "UILogin_AccountHint"}, "person",
                            session.loginForm.account)),
      m_tiPassword(makeField("tiPassword", {core.lang, "UILogin_Password"}, {core.lang, "UILogin_PasswordHint"}, "lock",
                             session.loginForm.password)) {
    QLayout* content = column({makeHeading(), makeFields(), makeOptions(), makeButtons()}, theme::SPACE_LARGE);
    // Less room above and below, so that the card fits the lowest window in Chinese, whose lines are taller.
    content->setContentsMargins(theme::SPACE_HUGE, theme::SPACE_LARGE, theme::SPACE_HUGE, theme::SPACE_LARGE);
    auto* version =
        new Label([&lang = core.lang] { return "Parlobox · " + lang.getString("Public_Version") + ' ' + QM_VERSION; },
                  Label::Small);
    // Only the card has a stretch factor, so it takes the height that the bar and the version line
    // leave.
    setLayout(column({makeStatusBar(), {makeEntryCard(content), 1}, version->centered(), Gap{theme::SPACE}}, 0));
    connect(&session.serverSwitch, &ServerSwitch::failed, this, &UILogin::showServerWin);
}

// Installed on the room field only. Hiding the screen can also take the focus away, and
// isVisible() keeps that from starting a lookup. The event is passed on, so the field still
// handles its own loss of focus.
bool UILogin::eventFilter(QObject* watched, QEvent* event) {
    // Switching to another program is not leaving the field.
    if (event->type() == QEvent::FocusOut && isVisible() &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
        m_session.loginForm.getRoomInfo();
    return QWidget::eventFilter(watched, event);
}

void UILogin::paintEvent(QPaintEvent* event) {
    // How long the program takes to be ready for a login is measured to here.
    if (!std::exchange(m_isPainted, true))
        stats::note("login-painted");
    QWidget::paintEvent(event);
}

// Puts the cursor where typing is needed next. With a room number but no account it goes to the
// account; with everything filled in it goes to the password, which the loop accepts even when it
// is not empty.
void UILogin::showEvent(QShowEvent*) {
    for (TextField* field : {m_tiRoomID, m_tiAccount, m_tiPassword}) {
        if (field->text().isEmpty() || field == m_tiPassword) {
            field->setFocus();
            return;
        }
    }
}

QWidget* UILogin::makeStatusBar() {
    auto* bar = new UIStatusBar(QString("Parlobox"), [this] { return m_core.model.launch.server(); });
    // Tested once, while the screen is built; a later change of the flag does not add the choice.
    if (m_core.model.appData.showLangFlag != 0)
        bar->addWidget(makeLanguageChoice());
    auto* server = new IconButton("hdd-network", {m_core.lang, "UIServerWin_Title"});
    server->setObjectName("server");
    bar->addWidget(server->onClick([this] { showServerWin(); }));
    return bar;
}

QWidget* UILogin::makeLanguageChoice() {
    auto* landBox = new QWidget;
    QBoxLayout* buttons = row({}, theme::SPACE_LARGE, theme::SPACE_SMALL);
    landBox->setLayout(buttons);
    // The code is copied into both lambdas, since they run long after the loop variable is gone.
    for (const auto& language : m_session.startup.langList()) {
        QRadioButton* button = makeRadioButton(language.label);
        button->setObjectName(language.data);
        buttons->addWidget(button);
        bindTo(button, [this, button, code = language.data] { button->setChecked(m_core.lang.current() == code); });
        // Uses clicked and not toggled: setChecked() above does not emit clicked, so following the
        // current language cannot ask for the language to be changed again.
        connect(button, &QRadioButton::clicked, this,
                [this, code = language.data] { m_session.startup.changeLang(code); });
    }
    return landBox;
}

QLayout* UILogin::makeHeading() {
    // Once the room has been looked up, its name tells the user that the number is right.
    const auto subtitle = [this] {
        const QString roomName = m_core.model.room().roomName();
        return roomName.isEmpty() ? m_core.lang.getString("UILogin_Subtitle") : roomName;
    };
    return column({{new LogoView(48), Qt::AlignHCenter},
                   Gap{theme::SPACE_TINY},
                   (new Label({m_core.lang, "UILogin_Title"}, Label::Display))->centered(),
                   (new Label(subtitle, Label::Muted))->elided()->centered()},
                  theme::SPACE_TINY);
}

// On every platform submitting the room number moves on to the account. On the desktop the chain
// goes on to the password and from there to the login, so a member can enter without touching the
// mouse.
QLayout* UILogin::makeFields() {
    m_tiPassword->setEchoMode(QLineEdit::Password);
    m_tiRoomID->installEventFilter(this);
    // setFocus() is overloaded, and qOverload<>() picks the one without arguments.
    connect(m_tiRoomID, &TextField::submitted, m_tiAccount, qOverload<>(&QWidget::setFocus));
    if (m_core.model.currentPlatform == PLATFORM_DESKTOP) {
        connect(m_tiAccount, &TextField::submitted, m_tiPassword, qOverload<>(&QWidget::setFocus));
        connect(m_tiPassword, &TextField::submitted, &m_session.loginForm, &LoginForm::loginAsMember);
    }
    const Lang& lang = m_core.lang;
    return column({makeFormField({lang, "UILogin_RoomID"}, m_tiRoomID),
                   makeFormField({lang, "UILogin_Account"}, m_tiAccount),
                   makeFormField({lang, "UILogin_Password"}, m_tiPassword)},
                  theme::SPACE);
}

// The stretch pushes the two options to opposite edges of the card.
QLayout* UILogin::makeOptions() {
    LoginForm& form = m_session.loginForm;
    return row({makeOption("cbRememberLogin", {m_core.lang, "UILogin_RememberLogin"}, form.cbRememberLogin), Stretch{},
                makeOption("cbAutomaticLogin", {m_core.lang, "UILogin_AutomaticLogin"}, form.cbAutomaticLogin)});
}

QLayout* UILogin::makeButtons() {
    LoginForm& form = m_session.loginForm;
    // Takes the login method as a pointer to member, so that both buttons share their size, their
    // handling of the keyboard and the rule for being disabled.
    const auto makeButton = [this, &form](const char* name, const char* key, UIButton::Kind kind,
                                          void (LoginForm::*login)()) {
        auto* button = (new UIButton({m_core.lang, key}, kind))->sized(UIButton::Large)->onClick([&form, login] {
            // Puts the on-screen keyboard away before the login starts, as pressing a button does
            // not necessarily take the focus from a field.
            QGuiApplication::inputMethod()->hide();
            (form.*login)();
        });
        button->setObjectName(name);
        // Both buttons are disabled while an entry is under way, so that neither can start a
        // second one.
        bindTo(button, [this, button] { button->setDisabled(m_session.entry.underWay()); });
        return button;
    };
    QBoxLayout* buttons =
        column({makeButton("userLogin", "UILogin_UserLogin", UIButton::Primary, &LoginForm::loginAsMember)});
    // The visitor button is left out altogether when the flag is 0, and the member login then
    // stands alone.
    if (m_core.model.appData.showVisitorFlag != 0)
        buttons->addWidget(
            makeButton("visitorLogin", "UILogin_VisitorLogin", UIButton::Secondary, &LoginForm::loginAsVisitor));
    return buttons;
}

// A spontaneous event comes from the window system, for instance on minimising. The screen has not
// been left then, so the server window stays open.
void UILogin::hideEvent(QHideEvent* event) {
    // The server belongs to this screen; the window would otherwise stay over the room or its password.
    if (!event->spontaneous() && m_serverWin)
        m_serverWin->hide();
}

void UILogin::showServerWin() {
    // Made on first use and then shown again, so the current server is passed in only when the
    // window is created. Both the status bar button and a failed switch come through here.
    if (!m_serverWin)
        m_serverWin = new UIServerWin(m_popups, m_session.serverSwitch, m_core.model.launch.server());
    m_serverWin->show();
}

} // namespace parlobox
