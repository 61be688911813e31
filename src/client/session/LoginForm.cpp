/*
 * Fills the login fields, checks what was typed and hands it to the entry through the shared
 * launch values. Reaching the login state refreshes the room, and the first time also fills in a
 * remembered login, which a change of server does again. Filled-in values are noted beside the
 * fields, so a later fill can tell them from typed ones. A login is checked, copied to the launch
 * values, remembered or forgotten, and only then started.
 */
#include "client/session/LoginForm.h"

#include "client/core/Core.h"
#include "client/session/Entry.h"
#include "client/session/MediaAddresses.h"
#include "client/session/ServerSwitch.h"
#include "platform/system/Keychain.h"

namespace parlobox {

LoginForm::LoginForm(Core& core, Keychain& keychain, Entry& entry, MediaAddresses& addresses,
                     ServerSwitch& serverSwitch)
    : m_core(core), m_keychain(keychain), m_entry(entry), m_addresses(addresses), m_serverSwitch(serverSwitch) {
    observe(this, core.model.view.currentStateIndex, [this](ViewState state) {
        if (state != STATE_VIEW_LOGIN)
            return;
        // The portal may have named another room since; leaving the field would look up the old one.
        roomID = m_core.model.launch.roomID();
        // The exchange lets open() run on the first showing only; later ones just refresh the
        // room.
        if (!std::exchange(m_isOpen, true))
            open();
    });
    // A login is remembered for one server, and must not be offered to another.
    connect(&serverSwitch, &ServerSwitch::switched, this, &LoginForm::fillRememberedLogin);
}

void LoginForm::getRoomInfo() {
    // With the portal as the way in, the portal names the room and the field only shows it.
    if (m_core.model.appData.upgradeIosFlag != 1 || roomID().isEmpty() || m_entry.underWay())
        return;
    // The video addresses are cached until forgotten, so without this the old room's servers would
    // be used for the new one.
    m_addresses.forget();
    m_core.model.launch.roomID = roomID();
    m_entry.getRoomInfo(false);
}

// The offered values stay as they are. After a fill with "ann" the emptied account differs from
// them, counts as touched, and later fills leave it empty.
void LoginForm::clearAccountAndPassword() {
    m_keychainRead.reset();
    account = QString();
    password = QString();
}

void LoginForm::open() {
    const QmliveModelLocator& model = m_core.model;
    if (!model.live.currentUser())
        fillRememberedLogin();

    m_core.stores.getServerLSO();
    const QString server = model.launch.server();
    if (!server.isEmpty() && server != model.deployment.QM_DOMAIN)
        m_serverSwitch.getWebConfigUrl(server);
}

// Withdraws the password offered before, even when the account was typed by hand, then offers a
// new login only if the account is untouched.
void LoginForm::fillRememberedLogin() {
    m_keychainRead = std::make_unique<QObject>();
    offerPassword({});
    if (account() != m_offeredAccount)
        return;

    const QString store = m_core.model.config.rememberLocalSOName();
    const auto remembered = m_core.stores.getLocalShareObj(store);
    const QString launched = m_core.model.launch.account();
    cbRememberLogin = remembered.has_value();
    // An account from the launch text wins over the stored one: with "bob" launched and "ann"
    // stored the field shows "bob", and the return below keeps ann's password from being offered
    // with it.
    account = m_offeredAccount = remembered && launched.isEmpty() ? (*remembered)["account"].toString() : launched;
    if (!remembered || !launched.isEmpty())
        return;

    // Earlier versions kept the password in the store.
    offerPassword((*remembered)["password"].toString());
    // The answer may come after the user has typed, so the account is compared again here and the
    // password in offerPassword().
    m_keychain.read(store, m_keychainRead.get(), [this](const std::optional<QString>& secret) {
        if (secret && account() == m_offeredAccount)
            offerPassword(*secret);
    });
}

// A password the user typed differs from the last offer and is left alone.
void LoginForm::offerPassword(const QString& remembered) {
    if (password() == m_offeredPassword)
        password = m_offeredPassword = remembered;
}

void LoginForm::login(double visitorFlag) {
    if (m_entry.underWay() || !validate(visitorFlag))
        return;
    LaunchValues& launch = m_core.model.launch;
    if (m_core.model.appData.upgradeIosFlag == 1 && !roomID().isEmpty())
        launch.roomID = roomID();
    if (visitorFlag == 0) {
        // A visitor's login leaves the launch password and its flag untouched.
        launch.password = password();
        launch.encryptPwdFlag = 0;
    }
    launch.account = account();
    launch.visitorFlag = visitorFlag;
    rememberLogin();
    m_entry.login();
}

// Reports only the first failure. The room may come from the field or the launch values; a visitor
// needs nothing else.
bool LoginForm::validate(double visitorFlag) {
    const QmliveModelLocator& model = m_core.model;
    const Lang& lang = m_core.lang;
    if (model.appData.upgradeIosFlag == 1 && roomID().isEmpty() && model.launch.roomID().isEmpty())
        emit m_core.notices.alert({.msg = lang.getString("UILogin_RoomIDNotEmpty"), .seconds = 3});
    else if (visitorFlag == 0 && account().isEmpty())
        emit m_core.notices.toast(lang.getString("UILogin_AccountNotEmpty"), 3);
    else if (visitorFlag == 0 && password().isEmpty())
        emit m_core.notices.toast(lang.getString("UILogin_PasswordNotEmpty"), 3);
    else
        return true;
    return false;
}

// Either box is enough to remember. With both unticked, an existing store and its keychain entry
// are removed together.
void LoginForm::rememberLogin() {
    const QString store = m_core.model.config.rememberLocalSOName();
    if (cbRememberLogin() || cbAutomaticLogin()) {
        m_core.stores.setLocalShareObj(store, {{"account", account()}});
        m_keychain.write(store, password());
    } else if (m_core.stores.getLocalShareObj(store)) {
        m_core.stores.clearLocalShareObj(store);
        m_keychain.remove(store);
    }
}

} // namespace parlobox
