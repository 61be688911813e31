#pragma once

#include <QString>

#include <vector>

namespace parlobox {

/// Settings that are built into the program.
struct Deployment {
    QString red5Method;
    QString rtmfpVideo;
    QString QM_DOMAIN;
    /// Of the peer id's keys. The first is the one that some services take without looking.
    std::vector<quint64> rtmfpGroups;

    /// As the build was configured.
    static Deployment builtIn();
};

} // namespace parlobox
