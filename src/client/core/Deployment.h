#pragma once

#include <QString>

namespace parlobox {

/// Settings that are built into the program.
struct Deployment {
    QString red5Method;
    QString rtmfpVideo;
    QString QM_DOMAIN;

    /// As the build was configured.
    static Deployment builtIn();
};

} // namespace parlobox
