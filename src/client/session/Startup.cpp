/*
 * Start-up runs as a chain in which each step begins the next: the configuration file, the
 * language files it lists, the application data from the server, then finished(). A step that
 * fails sets failure and the chain ends there. Requests are tied to m_attempt, which start()
 * replaces, and their handlers fill the model and the language tables that the rest of the client
 * reads through m_core.
 */
#include "client/session/Startup.h"

#include "client/core/Core.h"
#include "client/session/LaunchArguments.h"
#include "client/session/WebConfig.h"

#include <QDir>

namespace parlobox {

namespace {

constexpr char FALLBACK_LANG[] = "zh_CN";

/// Enough to say that the language files are missing, in the shipped languages; the wanted one is picked.
constexpr char EMERGENCY_TEXTS_EN[] = R"(<lang value="en_US">
    <node key="UIInitialize_Failed" value="Parlobox could not start"/>
    <node key="UIInitialize_BadConfiguration" value="The configuration file {0} is missing or damaged."/>
    <node key="UIInitialize_BadLanguage" value="The language file {0} is missing or damaged."/>
    <node key="UIInitialize_Retry" value="Try again"/>
    <node key="UIInitialize_Quit" value="Quit"/>
</lang>)";
constexpr char EMERGENCY_TEXTS_ZH[] = R"(<lang value="zh_CN">
    <node key="UIInitialize_Failed" value="Parlobox 无法启动"/>
    <node key="UIInitialize_BadConfiguration" value="配置文件 {0} 缺失或已损坏。"/>
    <node key="UIInitialize_BadLanguage" value="语言文件 {0} 缺失或已损坏。"/>
    <node key="UIInitialize_Retry" value="重试"/>
    <node key="UIInitialize_Quit" value="退出"/>
</lang>)";

std::optional<QByteArray> readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? std::optional(file.readAll()) : std::nullopt;
}

} // namespace

void Startup::start() {
    m_attempt = std::make_unique<QObject>();
    // A retry depends on this, because onLanguageFile ignores each file that comes in while
    // failure is set.
    failure = QString();
    const QString path = QDir(m_appFolder).filePath("webConfig.xml");
    const auto file = readFile(path);
    if (file && getWebConfigValue(m_core.model, *file))
        loadLanguages();
    else
        failWithoutLanguage("UIInitialize_BadConfiguration", path);
}

void Startup::changeLang(const QString& code) {
    if (code.isEmpty())
        return;
    // The wish is kept even when the code is not loaded yet: the last language file to come in
    // looks it up, and failWithoutLanguage picks its emergency texts by it.
    m_wantedLang = code;
    if (m_core.lang.has(code))
        m_core.lang.changeLan(code);
}

QStringList Startup::tipsList() const {
    QStringList tips;
    // Stops at tipSize or at the first empty text, whichever comes first: with tipSize 5 and an
    // empty Tip3, two tips come back.
    for (int number = 1; number <= m_core.model.webConfig.whole("tipSize"); ++number) {
        const QString tip = m_core.lang.getString("Tip" + QString::number(number));
        if (tip.isEmpty())
            break;
        tips.append(tip);
    }
    return tips;
}

void Startup::loadLanguages() {
    m_langList.clear();
    m_codes.clear();
    for (const XmlElement& node : m_core.model.webConfig.child("lang").children("node")) {
        m_langList.push_back({node.attribute("value"), node.attribute("key")});
        m_codes.append(node.attribute("key"));
    }
    // A configuration that lists no language still needs one file; with no code to load, nothing
    // would ever move the chain on.
    if (m_codes.isEmpty())
        m_codes.append(m_wantedLang.isEmpty() ? FALLBACK_LANG : m_wantedLang);

    // Set in full before the first load, because a local file is handled before loadLanguage
    // returns. Counting up inside the loop would reach zero again after the first file.
    m_missingFiles = m_codes.size();
    // The loop runs over a copy, so a restart from within a load, which clears m_codes, cannot
    // disturb it.
    for (const QString& code : QStringList(m_codes))
        loadLanguage(code);
}

void Startup::loadLanguage(const QString& code) {
    const QString path = m_core.model.config.langDir + code + '/' + code + ".xml";
    // A code that isLanguageCode refuses is reported like a missing file, so its path is neither
    // fetched nor read.
    if (!isLanguageCode(code)) {
        onLanguageFile(path, std::nullopt);
    } else if (Http::isWebAddress(path)) {
        const auto onDone = [this, path](const HttpReply& reply) {
            onLanguageFile(path, reply.ok ? std::optional(reply.body) : std::nullopt);
        };
        m_core.proxy.httpLoader(path, {}, m_attempt.get(), onDone, HttpMethod::Get);
    } else {
        onLanguageFile(path, readFile(m_appFolder + '/' + path));
    }
}

void Startup::onLanguageFile(const QString& path, const std::optional<QByteArray>& file) {
    if (!failure().isEmpty())
        return;
    // One bad file stops start-up, even if the wanted language has loaded.
    if (!file || !m_core.lang.addLang(*file)) {
        failWithoutLanguage("UIInitialize_BadLanguage", path);
    } else if (--m_missingFiles == 0) {
        // With zh_CN and en_US listed and fr_FR wanted, zh_CN is chosen, being the first.
        m_core.lang.changeLan(m_codes.contains(m_wantedLang) ? m_wantedLang : m_codes.first());
        getAppData();
    }
}

void Startup::getAppData() {
    m_core.proxy.call({"appData", {{"platform", m_core.model.currentPlatform}}}, m_attempt.get(),
                      [this](const ProxyReply& reply) { onAppData(reply); });
}

void Startup::onAppData(const ProxyReply& reply) {
    if (!reply.succeeded()) {
        const QString reason = reply.resultInfo();
        failure = reason.isEmpty() ? m_core.lang.getString("Public_LoadFault") : reason;
        emit m_core.notices.toast(failure());
        return;
    }
    AppData& appData = m_core.model.appData;
    appData.encodeChineseFlag = reply.root.text("encodeChineseFlag") == u"false" ? "false" : "true";
    appData.showLangFlag = reply.root.number("showLangFlag");
    appData.showVisitorFlag = reply.root.number("showVisitorFlag");
    appData.upgradeIosFlag = reply.root.number("upgradeIosFlag");
    if (appData.upgradeIosFlag == 0)
        appData.ieUrl = reply.root.cleanText("ieUrl");
    // resetConfiguration copies this flag as well, but it ran before the server had answered.
    m_core.model.config.encodeChineseFlag = appData.encodeChineseFlag;
    emit finished();
}

// A wanted code that starts with "en" leads to en_US, so en_GB does too; the others lead to zh_CN.
void Startup::failWithoutLanguage(const char* key, const QString& path) {
    // Where the language files were readable, their texts stay; only missing ones come from here.
    const bool isEnglish = (m_wantedLang.isEmpty() ? QString(FALLBACK_LANG) : m_wantedLang).startsWith("en");
    if (!m_core.lang.has(isEnglish ? "en_US" : "zh_CN"))
        m_core.lang.addLang(isEnglish ? EMERGENCY_TEXTS_EN : EMERGENCY_TEXTS_ZH);
    else
        m_core.lang.changeLan(isEnglish ? "en_US" : "zh_CN");
    failure = m_core.lang.getStrings(key, path);
}

} // namespace parlobox
