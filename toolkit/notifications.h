// Notifications of the common controls, turned into details, commands and button messages.
//
// Notes: a click notification carries item, sub-item and key flags only when it comes from a
// list view (the one sender whose record holds them); other senders leave those details as
// they were.
#pragma once

#include <cstdint>

#include "win32/win32_api.h"

// The step of the window procedure for WM_NOTIFY; `header` may be none.
void translate_notification(HWND window, const NMHDR* header);

// Used by the pump: the consumed flag, set by some notifications, cleared by the pump.
int32_t notify_consumed();
void clear_notify_consumed();

// What the last notifications said, for the program to ask later; the "take" ones reset
// what they read.
int32_t take_notify_gadget();
int32_t notify_item();
int32_t notify_subitem();
int32_t take_notify_column();
int32_t notify_key_flags();
HTREEITEM notify_tree_item();
int32_t take_notify_tree_gadget();
