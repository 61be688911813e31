#pragma once

#include <QString>

namespace parlobox {

/// Loads lib/parlobox/<name>.so, found from the running program's folder, and looks up one function in it.
/// Null, with the reason logged, when either is missing. A plugin stays loaded for good.
QFunctionPointer resolvePlugin(const QString& name, const char* function);

} // namespace parlobox
