#include "devserver/core/Accounts.h"

#include "devserver/core/Records.h"

#include <QCryptographicHash>
#include <QUuid>

namespace parlobox::devserver {

const Account& Accounts::add(const Value& entry) {
    Object user = defaultUser();
    adoptAll(user, entry);
    user.set("password", "");
    if (m_headImgOf && user["headImg"].toString().isEmpty())
        user.set("headImg", m_headImgOf(user["id"].toString()));
    return m_accounts[user["account"].toString()] = {user, entry["password"].toString()};
}

const Account& Accounts::addVisitor(const QString& name) {
    const int number = ++m_visitorCount;
    return add(Object{{"id", QString("v%1").arg(number)},
                      {"account", QString("visitor-%1").arg(number)},
                      {"name", name.isEmpty() ? QString("Visitor %1").arg(number) : name},
                      {"password", QUuid::createUuid().toString(QUuid::Id128)},
                      {"visitor", 1}});
}

void Accounts::remove(const QString& account) {
    m_accounts.erase(account);
    m_loginTokens.erase(account);
}

void Accounts::setDefaultHeadImg(std::function<QString(const QString&)> headImgOf) {
    m_headImgOf = std::move(headImgOf);
    for (auto& [name, account] : m_accounts)
        if (account.user["headImg"].toString().isEmpty())
            account.user.set("headImg", m_headImgOf(account.id()));
}

const Account* Accounts::find(const QString& account) const {
    const auto found = m_accounts.find(account);
    return found == m_accounts.end() ? nullptr : &found->second;
}

const Account* Accounts::findByID(const QString& id) const {
    for (const auto& [name, account] : m_accounts) {
        if (account.id() == id)
            return &account;
    }
    return nullptr;
}

const Account* Accounts::authenticate(const QString& account, const QString& secret) const {
    const Account* found = find(account);
    if (!found)
        return nullptr;
    const QByteArray digest = QCryptographicHash::hash(found->password.toUtf8(), QCryptographicHash::Sha256).toHex();
    return secret == found->password || secret.toUtf8() == digest || found->keys.contains(secret) ? found : nullptr;
}

bool Accounts::addLoginToken(const QString& account, const QString& token) {
    if (!find(account) || token.isEmpty())
        return false;
    m_loginTokens[account] = token;
    return true;
}

std::optional<QString> Accounts::redeemLoginToken(const QString& account, const QString& token) {
    const auto found = m_loginTokens.find(account);
    if (found == m_loginTokens.end() || token.isEmpty() || found->second != token)
        return std::nullopt;
    m_loginTokens.erase(found);
    // The token may have been seen on its way, so the client goes on with a secret that it alone was told.
    QString key = QUuid::createUuid().toString(QUuid::Id128);
    m_accounts[account].keys.insert(key);
    return key;
}

} // namespace parlobox::devserver
