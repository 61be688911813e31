#pragma once

#include <QString>

namespace parlobox {

class Notices;
struct QmliveModelLocator;

/// True for http, https, rtmp and rtmpt. Addresses come from servers and peers, so no other scheme is played.
bool isMediaAddress(const QString& address);

/// Hands addresses to the user's browser.
class Links {
public:
    Links(const QmliveModelLocator& model, Notices& notices) : m_model(model), m_notices(notices) {}

    /// Ignores anything but a web address.
    void openUrl(const QString& url) const;
    /// Opens the address with `data` as its query, added after what query it has.
    void forwardURL(const QString& url, const QString& data = {}) const;
    void downloadUrl(const QString& url, const QString& fileName = {}) const;

private:
    const QmliveModelLocator& m_model;
    Notices& m_notices;
};

} // namespace parlobox
