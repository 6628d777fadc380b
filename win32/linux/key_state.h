// The thread's key state (key_state.cpp): which virtual keys are down, as the thread has seen
// them in the key messages it retrieved, and which key, let go, selects the menu bar.
// GetKeyState reads it.
#pragma once

#include <cstdint>

namespace subset {

// A key message for `virtual_key` was retrieved: the key went down or came up.
enum class KeyMotion { down, up };
void note_key(uint32_t virtual_key, KeyMotion motion);

// True while the thread saw `virtual_key` go down and not yet come up.
bool key_is_down(uint32_t virtual_key);

// True when the last key the thread took was Alt going down: Alt let go now was pressed alone.
bool alt_pressed_last();

// A key found held as the program became active: down, without a message of its own. The
// display may report its press afterwards as if it were new (SDL does, for modifier keys);
// take_late_press is true, once, for that report, which then makes no message either.
void note_key_held_on_activation(uint32_t virtual_key);
bool take_late_press(uint32_t virtual_key);

// The key whose release selects the menu bar: the default processing arms it when Alt or F10
// goes down and disarms it when anything else comes between.
enum class MenuKey { none, alt, f10 };
void arm_menu_key(MenuKey key);
MenuKey armed_menu_key();

// Activation left the program: its keys count as up, and no menu key stays armed, so a release
// that comes after the program is active again selects nothing.
void forget_keys();

} // namespace subset
