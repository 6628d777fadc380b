// Keys and modifiers as SDL reports them, turned into the display interface's keys.
#include "display/sdl/keys.h"

#include <SDL_keyboard.h>

#include "display/display.h"

namespace sdl_backend {
namespace {

// One row of the lookup: an SDL keycode and the DisplayKey it becomes; several keycodes may share
// one DisplayKey, as both Enter keys and both Shift keys do.
struct KeyName {
    SDL_Keycode key;
    DisplayKey display_key;
};

// Keys that are not a letter or a digit.
constexpr KeyName named_keys[] = {
    {SDLK_BACKSPACE, key_backspace},
    {SDLK_TAB, key_tab},
    {SDLK_RETURN, key_enter},
    {SDLK_KP_ENTER, key_enter},
    {SDLK_ESCAPE, key_escape},
    {SDLK_SPACE, key_space},
    {SDLK_PAGEUP, key_page_up},
    {SDLK_PAGEDOWN, key_page_down},
    {SDLK_END, key_end},
    {SDLK_HOME, key_home},
    {SDLK_LEFT, key_left},
    {SDLK_UP, key_up},
    {SDLK_RIGHT, key_right},
    {SDLK_DOWN, key_down},
    {SDLK_INSERT, key_insert},
    {SDLK_DELETE, key_delete},
    {SDLK_PAUSE, key_pause},
    {SDLK_LSHIFT, key_shift},
    {SDLK_RSHIFT, key_shift},
    {SDLK_LCTRL, key_control},
    {SDLK_RCTRL, key_control},
    {SDLK_LALT, key_alt},
    {SDLK_RALT, key_alt},
    {SDLK_F1, key_f1},
    {SDLK_F2, key_f2},
    {SDLK_F3, key_f3},
    {SDLK_F4, key_f4},
    {SDLK_F5, key_f5},
    {SDLK_F6, key_f6},
    {SDLK_F7, key_f7},
    {SDLK_F8, key_f8},
    {SDLK_F9, key_f9},
    {SDLK_F10, key_f10},
    {SDLK_F11, key_f11},
    {SDLK_F12, key_f12},
};

} // namespace

// Tries the letter and digit ranges first, then scans named_keys, so a key listed twice would take
// its first row.
DisplayKey display_key_of(SDL_Keycode key) {
    // Letters and digits: the upper-case character.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<DisplayKey>(key - SDLK_a + 'A');
    // SDL's digit keycodes equal their characters '0' to '9', so they pass through unchanged.
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<DisplayKey>(key);
    for (const KeyName& name : named_keys)
        if (name.key == key) return name.display_key;
    // Anything else, such as a keypad digit or F13, gives key_none, and handle_event drops such a
    // key.
    return key_none;
}

// Left and right keys fold together, since KMOD_SHIFT covers both Shift keys; other SDL modifiers
// such as Caps Lock are dropped. For example KMOD_LCTRL | KMOD_RALT gives input_control |
// input_alt.
uint32_t modifiers_of(uint16_t sdl_modifiers) {
    uint32_t modifiers = 0;
    if (sdl_modifiers & KMOD_SHIFT) modifiers |= input_shift;
    if (sdl_modifiers & KMOD_CTRL) modifiers |= input_control;
    if (sdl_modifiers & KMOD_ALT) modifiers |= input_alt;
    return modifiers;
}

} // namespace sdl_backend
