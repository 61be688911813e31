/*
 * Defines the logging category of this module, with info as its default threshold.
 */
#pragma once

#include <QLoggingCategory>

namespace parlobox::rtmfp {

inline Q_LOGGING_CATEGORY(logRtmfp, "parlobox.rtmfp", QtInfoMsg)

} // namespace parlobox::rtmfp
