// The thread's key state: one byte per virtual key, the high bit set while the key is down,
// the low bit flipped by each press, as GetKeyState reports them. It changes when the thread
// retrieves a key message (or the menu session takes a key), not when the display reports the
// key, so a window procedure sees the state that goes with the message it handles. Beside it,
// the menu key that the default processing has armed.
//
// Notes: the left and right variants of Shift, Ctrl and Alt are not told apart; the mouse
// buttons are not tracked. When activation leaves the program, every key counts as up and the
// menu key is disarmed (Wine keeps both until the program is active again, when it takes the
// keys held then from the keyboard); keys held as it comes back are taken from the display.
#include "win32/linux/key_state.h"

#include <array>

#include "win32/win32_api.h"

namespace subset {
namespace {

constexpr uint8_t down_bit = 0x80;
constexpr uint8_t toggled_bit = 0x01;

// The one user-interface thread's state, indexed by virtual key.
std::array<uint8_t, 256>& key_states() {
    static std::array<uint8_t, 256> states{};
    return states;
}

// Of the one user-interface thread, like the states.
bool alt_was_pressed_last = false;
std::array<bool, 256> pressed_before_activation{};
MenuKey armed = MenuKey::none;

} // namespace

void note_key(uint32_t virtual_key, KeyMotion motion) {
    alt_was_pressed_last = motion == KeyMotion::down && virtual_key == VK_MENU;
    if (virtual_key >= key_states().size()) return;
    uint8_t& state = key_states()[virtual_key];
    if (motion == KeyMotion::up) {
        state &= static_cast<uint8_t>(~down_bit);
        pressed_before_activation[virtual_key] = false;
    } else if (!(state & down_bit)) {
        state = static_cast<uint8_t>((state ^ toggled_bit) | down_bit);
    }
}

bool key_is_down(uint32_t virtual_key) {
    return virtual_key < key_states().size() && (key_states()[virtual_key] & down_bit);
}

bool alt_pressed_last() {
    return alt_was_pressed_last;
}

void note_key_held_on_activation(uint32_t virtual_key) {
    if (virtual_key >= key_states().size() || key_is_down(virtual_key)) return;
    note_key(virtual_key, KeyMotion::down);
    alt_was_pressed_last = false;
    pressed_before_activation[virtual_key] = true;
}

bool take_late_press(uint32_t virtual_key) {
    if (virtual_key >= pressed_before_activation.size() || !pressed_before_activation[virtual_key])
        return false;
    pressed_before_activation[virtual_key] = false;
    return true;
}

void arm_menu_key(MenuKey key) {
    armed = key;
}

MenuKey armed_menu_key() {
    return armed;
}

void forget_keys() {
    for (uint8_t& state : key_states())
        state &= static_cast<uint8_t>(~down_bit);
    pressed_before_activation.fill(false);
    alt_was_pressed_last = false;
    armed = MenuKey::none;
}

} // namespace subset

// The state byte widened with its sign, as Windows returns it: a key that is down reads as a
// negative number.
SHORT GetKeyState(int virtual_key) {
    if (virtual_key < 0 || static_cast<size_t>(virtual_key) >= subset::key_states().size())
        return 0;
    return static_cast<SHORT>(static_cast<int8_t>(subset::key_states()[virtual_key]));
}
