// The event pump: system messages in, one event code out per poll, with accessors for the
// details of the last event.
#pragma once

#include <cstdint>

#include "win32/win32_api.h"

// Event codes: 1025 gadget event, 1026 menu event, otherwise the number of the message that
// caused the event; 0 none.
constexpr int32_t gadget_event = 1025;
constexpr int32_t menu_event = 1026;
constexpr int32_t close_event = 16;

int32_t wait_for_event(); // sleeps while nothing waits, then polls once
int32_t poll_event();     // never blocks; 0 when nothing is there

// Registers or replaces the accelerator table of one top-level window. Returns 1.
int32_t register_accelerators(HACCEL table, HWND window);

int32_t event_item();
HWND event_source_window();
int32_t event_detail();
int32_t event_cursor_x();
int32_t event_cursor_y();
WPARAM event_raw_wparam();
LPARAM event_raw_lparam();
int32_t last_gadget_command();
const MSG& last_message_record();
