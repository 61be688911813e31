#pragma once

#include "platform/amf/Value.h"

#include <QSet>

#include <functional>
#include <map>
#include <optional>

namespace parlobox::devserver {

struct Account {
    /// A complete user record; its `password` is empty.
    Object user;
    QString password;
    /// Stand for the password, after a login with a one-time token.
    QSet<QString> keys;

    QString id() const { return user["id"].toString(); }
};

class Accounts {
public:
    /// `entry` holds fields of a user record, and the password.
    const Account& add(const Value& entry);
    /// Makes an account for one visit, with a password of its own.
    const Account& addVisitor(const QString& name);
    /// Forgets the account, and whatever stood for its password.
    void remove(const QString& account);

    /// Gives every account without a head picture one, those that are added later too.
    void setDefaultHeadImg(std::function<QString(const QString& userID)> headImgOf);

    const Account* find(const QString& account) const;
    const Account* findByID(const QString& id) const;
    /// `secret` is the password, or its SHA-256 in hexadecimal, as a launch text with `encryptPwdFlag` carries it, or a
    /// key of redeemLoginToken().
    const Account* authenticate(const QString& account, const QString& secret) const;

    /// Lets `token` take the place of the account's password at one login, so that a launch needs no password. An
    /// unknown account is refused.
    bool addLoginToken(const QString& account, const QString& token);
    /// Uses up the account's token, and returns a new key that serves as its password from then on.
    std::optional<QString> redeemLoginToken(const QString& account, const QString& token);

private:
    std::map<QString, Account> m_accounts;
    std::map<QString, QString> m_loginTokens;
    int m_visitorCount = 0;
    std::function<QString(const QString&)> m_headImgOf;
};

} // namespace parlobox::devserver
