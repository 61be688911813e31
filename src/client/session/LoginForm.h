#pragma once

#include "platform/system/Observable.h"

namespace parlobox {

struct Core;
class Entry;
class Keychain;
class MediaAddresses;
class ServerSwitch;

/// What the login screen holds and does. The remembered password lives in the keychain, never in a store.
class LoginForm : public QObject {
public:
    LoginForm(Core& core, Keychain& keychain, Entry& entry, MediaAddresses& addresses, ServerSwitch& serverSwitch);

    /// Counts at a login only where the login screen is the way in; the portal names the room otherwise.
    Observable<QString> roomID;
    Observable<QString> account;
    Observable<QString> password;
    Observable<bool> cbRememberLogin;
    /// Remembers the login like the other box; the client never logs in by itself.
    Observable<bool> cbAutomaticLogin;

    void loginAsMember() { login(0); }
    void loginAsVisitor() { login(1); }
    /// Looks up the room that was typed, without entering it, and resolves its video servers afresh. Only where the
    /// login screen is the way in.
    void getRoomInfo();
    void clearAccountAndPassword();

private:
    void open();
    void fillRememberedLogin();
    void offerPassword(const QString& remembered);
    void login(double visitorFlag);
    bool validate(double visitorFlag);
    void rememberLogin();

    Core& m_core;
    Keychain& m_keychain;
    Entry& m_entry;
    MediaAddresses& m_addresses;
    ServerSwitch& m_serverSwitch;
    bool m_isOpen = false;
    // What was filled in for the user; a field that still holds it counts as untouched.
    QString m_offeredAccount;
    QString m_offeredPassword;
    std::unique_ptr<QObject> m_keychainRead;
};

} // namespace parlobox
