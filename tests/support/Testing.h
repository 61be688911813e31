#pragma once

#include "platform/amf/Value.h"
#include "platform/system/Clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// What every test wants: GoogleTest, readable failures, and a way to wait for sockets and threads.

void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QByteArray& bytes, std::ostream* out);

namespace parlobox {

void PrintTo(const Text& text, std::ostream* out);
void PrintTo(const Value& value, std::ostream* out);
void PrintTo(const Object& object, std::ostream* out);

/// Runs the event loop until `condition` holds. The limit is generous because it only bounds a failing test.
[[nodiscard]] bool waitUntil(const std::function<bool()>& condition, Milliseconds limit = 30s);

/// A path inside the source tree, and one inside the build folder.
QString sourcePath(const QString& relative);
QString buildPath(const QString& relative);

/// A path inside the folder of reference data that PARLOBOX_VECTORS names; empty without it.
QString vectorsPath(const QString& relative);

QByteArray readFile(const QString& path);

} // namespace parlobox
