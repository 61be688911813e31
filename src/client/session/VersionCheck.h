#pragma once

#include <QObject>

namespace parlobox {

struct Core;
class Exit;
class XmlElement;

/// Asks the version file whether the phone builds must, or may, be upgraded.
class VersionCheck : public QObject {
public:
    VersionCheck(Core& core, Exit& exit) : m_core(core), m_exit(exit) {}

    void start();

    QString latestVersion;  ///< The address of the upgrade.
    QString upgradeVersion; ///< An upgrade that is offered but not forced.
    QString upgradeNotice;
    QString upgradePoint;

private:
    void apply(const XmlElement& entry);
    void upgradeNow(const QString& version);

    Core& m_core;
    Exit& m_exit;
};

} // namespace parlobox
