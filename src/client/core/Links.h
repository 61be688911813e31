#pragma once

#include <QString>

namespace parlobox {

class Notices;
struct QmliveModelLocator;

// Addresses come from servers and peers, so each use allows only the schemes it needs.
bool isWebAddress(const QString& address);   ///< http and https.
bool isMediaAddress(const QString& address); ///< Also rtmp and rtmpt.

/// Hands addresses to the user's browser.
class Links {
public:
    Links(const QmliveModelLocator& model, Notices& notices) : m_model(model), m_notices(notices) {}

    /// Ignores anything but a web address.
    void openUrl(const QString& url) const;
    void downloadUrl(const QString& url, const QString& fileName = {}) const;

private:
    const QmliveModelLocator& m_model;
    Notices& m_notices;
};

} // namespace parlobox
