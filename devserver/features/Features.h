#pragma once

namespace parlobox::devserver {

struct Service;

/// Gives the service the server's side of every feature.
void addFeatures(Service& service);

} // namespace parlobox::devserver
