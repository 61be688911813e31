#pragma once

#include "platform/system/Observable.h"

#include <QStringList>

#include <optional>

namespace parlobox {

struct Core;
struct ProxyReply;

/// From launch to the first screen: the configuration, the language files and the application data.
class Startup : public QObject {
    Q_OBJECT

public:
    struct Language {
        QString label;
        QString data; ///< The code.
    };

    Startup(Core& core, QString appFolder) : m_core(core), m_appFolder(std::move(appFolder)) {}

    /// Why start-up stopped; "" unless it did.
    Observable<QString> failure;

    /// Also tries again after a failure.
    void start();
    /// Switches to a language now, or once the languages are loaded. One that is not on offer is ignored.
    void changeLang(const QString& code);

    const std::vector<Language>& langList() const { return m_langList; }
    /// The tips that show while connecting, in the current language.
    QStringList tipsList() const;

signals:
    void finished();

private:
    void loadLanguages();
    void loadLanguage(const QString& code);
    void onLanguageFile(const QString& path, const std::optional<QByteArray>& file);
    void getAppData();
    void onAppData(const ProxyReply& reply);
    void failWithoutLanguage(const char* key, const QString& path);

    Core& m_core;
    QString m_appFolder;
    std::vector<Language> m_langList;
    QString m_wantedLang;
    QStringList m_codes;
    qsizetype m_missingFiles = 0;
    std::unique_ptr<QObject> m_attempt;
};

} // namespace parlobox
