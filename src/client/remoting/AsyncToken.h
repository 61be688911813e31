#pragma once

#include "platform/amf/Value.h"

#include <functional>

namespace parlobox {

struct AsyncToken;
using AsyncTokenPtr = std::shared_ptr<AsyncToken>;

struct ResultEvent {
    Value result;
    AsyncTokenPtr token;
};

struct FaultEvent {
    QString faultCode;
    QString faultString;
    QString faultDetail;
    AsyncTokenPtr token;
};

/// Stands for one remote call until its answer, which goes to the responders added to it.
struct AsyncToken {
    struct Responder {
        std::function<void(const ResultEvent&)> result;
        std::function<void(const FaultEvent&)> fault;
    };

    QString operation;
    QString body = "success"; ///< "fault" once the call has failed.
    std::vector<Responder> responders;
};

} // namespace parlobox
