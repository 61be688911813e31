#pragma once

#include "platform/amf/Value.h"

namespace parlobox::devserver {

struct Service;

inline constexpr char SLIDE_DECK[] = "welcome";
inline constexpr int SLIDE_COUNT = 5;
/// The room whose first board shows the deck from the start.
inline constexpr char SLIDES_ROOM[] = "102";

/// The record that a board's slot holds for the deck's first page.
Object slideDeck(const Service& service);

} // namespace parlobox::devserver
