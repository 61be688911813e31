#pragma once

#include "client/core/DeviceStores.h"
#include "client/core/Lang.h"
#include "client/core/Links.h"
#include "client/core/Mirroring.h"
#include "client/core/Notices.h"
#include "client/core/ProxyApi.h"
#include "client/core/QmliveController.h"
#include "client/core/QmliveModelLocator.h"
#include "client/core/Stay.h"
#include "client/core/StorageQuota.h"
#include "client/core/Ticker.h"
#include "platform/http/PictureLoader.h"
#include "platform/system/Random.h"

namespace parlobox {

/// What every feature of one client shares.
struct Core {
    /// Transfers time out by `networkClock`, so a test can move `clock` by minutes while a request is under way.
    Core(Clock& clock, Clock& networkClock, Random& random, const QString& storeFolder);

    Clock& clock;
    Clock& networkClock;
    Random& random;

    QmliveModelLocator model;
    Lang lang;
    Notices notices;
    Http http;
    PictureLoader pictures{http};
    ProxyApi proxy{model, lang, http, random, notices};
    StorageQuota storage{model, proxy, notices};
    DeviceStores stores;
    Links links{model, notices};
    QmliveController bus{model};
    Mirroring mirroring{model, bus};
    Ticker ticker{clock};
    Stay stay;

    /// A copy of the user's row, null when there is none; "0" is everybody.
    UserPtr getUser(const QString& id) const;
    /// The pseudo-user who receives a message to all.
    UserPtr getAll() const;
    /// The role by which a system line names whoever did something.
    QString getOperatorTitle(const Text& userType, double roomAdmin = 1, double visitor = 0) const;

    /// A system line that shows only while diagnostics are on.
    void printLog(const QString& text);
};

} // namespace parlobox
