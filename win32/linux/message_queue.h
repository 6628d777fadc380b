// What the rest of the subset tells the thread's message queue (message_queue.cpp): that
// something new waits, that the queue was looked at, that a window's messages must go.
#pragma once

#include "win32/win32_api.h"

namespace subset {

// Mark the queue as having something new (QS_* bits), which wakes WaitMessage.
void note_queue_change(UINT bits);
// The thread has looked at its queue, as PeekMessageA does: nothing in it is new any more.
void note_queue_looked();

// Remove every queued message addressed to a destroyed window.
void drop_messages_of(HWND window);

bool message_matches(const MSG& message, HWND filter, UINT minimum, UINT maximum);

} // namespace subset
