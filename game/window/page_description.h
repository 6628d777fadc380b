// The game's description published to the page (Emscripten builds only): the accessible board,
// menu and announcements that the page keeps beside its canvas for screen readers.
#pragma once

#include "game/window/description_calls.h"

// The page's table of description calls; its page side is web/accessible.js.
extern const DescriptionCalls page_description;
