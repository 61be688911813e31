/*
 * Switches servers in two requests: a probe of the configuration address, then the load that fills
 * the model. Both depend on m_request, so replacing or clearing it cancels the switch. The new
 * server is stored only after its configuration has been read.
 */
#include "client/session/ServerSwitch.h"

#include "client/core/Core.h"
#include "client/core/StringUtil.h"
#include "client/session/WebConfig.h"

namespace parlobox {

ServerSwitch::ServerSwitch(Core& core, const Observable<bool>& entering) : m_core(core), m_entering(entering) {
    // A configuration that came in mid-entry would mix two servers and drop the room being entered.
    observe(this, entering, [this](bool isUnderWay) {
        if (isUnderWay)
            m_request.reset();
    });
}

void ServerSwitch::editServer(const QString& server) {
    if (server == m_core.model.launch.server())
        emit finished();
    else
        getWebConfigUrl(server);
}

void ServerSwitch::getWebConfigUrl(QString server) {
    if (m_entering())
        return;
    const QmliveModelLocator& model = m_core.model;
    // An empty name stands for the built-in server; if that is already in use, there is nothing to
    // load.
    if (server.isEmpty() && model.launch.server().toLower() == model.deployment.QM_DOMAIN) {
        emit finished();
        return;
    }
    if (server.isEmpty())
        server = model.deployment.QM_DOMAIN;

    const QString url = withScheme(replaceRepeatBackslash(server + "/webConfig.xml"));
    const auto onProbe = [this, server, url](const HttpReply& probe) {
        if (probe.ok)
            reload(server, url);
        else
            fail();
    };
    // Replacing the object drops the requests of an earlier switch, so the last choice wins.
    m_request = std::make_unique<QObject>();
    m_core.proxy.httpLoader(url, {{"userParameter", m_core.proxy.encodeChinese(model.launch.userParameter)}},
                            m_request.get(), onProbe, HttpMethod::Get, true);
}

void ServerSwitch::reload(const QString& server, const QString& url) {
    const auto onFile = [this, server](const HttpReply& file) {
        // Reading the values also writes them to the model, so the steps below run only if it
        // succeeds.
        if (!file.ok || !getWebConfigValue(m_core.model, file.body)) {
            fail();
            return;
        }
        m_core.stores.setServerLSO(server);
        // So that the next lookup is applied in full, even if the other server has a room of the same number.
        m_core.model.live.currentRoom = nullptr;
        // Sent before finished(), so the way back to the old server is forgotten before the window
        // may close.
        emit switched();
        emit finished();
    };
    m_core.proxy.httpLoader(url, {}, m_request.get(), onFile, HttpMethod::Get);
}

void ServerSwitch::fail() {
    emit failed();
    emit m_core.notices.toast(m_core.lang.getString("UIInitialize_LoadError"));
}

} // namespace parlobox
