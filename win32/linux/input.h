// The input path (input.cpp) as the message queue reads it: raw events turned into messages
// when they reach the head of the queue.
#pragma once

#include <cstdint>

#include "win32/win32_api.h"

namespace subset {

// Forget a destroyed window in the input path: its queued events, its mouse capture and its
// last press (for double clicks).
void drop_input_of(HWND window);

// The next input event turned into a message (hit testing and the messages sent on the way
// happen here, once per event), if one matches the filter. Null filter: any window.
// Whether the message found is taken off the queue (PM_REMOVE) or left for the next look.
enum class Removal { leave, remove };
bool next_input_message(HWND filter, UINT minimum, UINT maximum, Removal removal, MSG* message);
bool input_pending();
// The modifier keys held now (input_shift | input_control | input_alt): those the thread's key
// state has down, and those the display reported with the last input event.
uint32_t current_key_modifiers();

} // namespace subset
