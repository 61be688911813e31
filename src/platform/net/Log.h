/*
 * Defines the network code's log category, with debug messages off by default.
 */
#pragma once

#include <QLoggingCategory>

namespace parlobox {

inline Q_LOGGING_CATEGORY(logNet, "parlobox.net", QtInfoMsg)

} // namespace parlobox
