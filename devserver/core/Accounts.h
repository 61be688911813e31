#pragma once

#include "platform/amf/Value.h"

#include <functional>
#include <map>

namespace parlobox::devserver {

struct Account {
    /// A complete user record; its `password` is empty.
    Object user;
    QString password;

    QString id() const { return user["id"].toString(); }
};

class Accounts {
public:
    /// `entry` holds fields of a user record, and the password.
    const Account& add(const Value& entry);
    /// Makes an account for one visit, with a password of its own.
    const Account& addVisitor(const QString& name);

    /// Gives every account without a head picture one, those that are added later too.
    void setDefaultHeadImg(std::function<QString(const QString& userID)> headImgOf);

    const Account* find(const QString& account) const;
    const Account* findByID(const QString& id) const;
    /// `secret` is the password, or its SHA-256 in hexadecimal, as a launch text with `encryptPwdFlag` carries it.
    const Account* authenticate(const QString& account, const QString& secret) const;

private:
    std::map<QString, Account> m_accounts;
    int m_visitorCount = 0;
    std::function<QString(const QString&)> m_headImgOf;
};

} // namespace parlobox::devserver
