// The SDL backend's key table: every SDL key the program knows becomes its display key, the
// keys it does not know become none, and SDL's modifier bits become the display's.
#include <gtest/gtest.h>

#include "display/display.h"
#include "display/sdl/keys.h"

namespace {

// KeyCase pairs one SDL keycode with the display key the table must give it; letters and digits
// are expected as their upper-case character codes, so SDLK_a must give 'A'.
struct KeyCase {
    SDL_Keycode sdl_key;
    uint32_t display_key;
};

// Both keys of a pair, such as left and right Shift or Return and keypad Enter, must give the same
// display key.
TEST(SdlKeys, EveryKnownKeyHasItsDisplayKey) {
    const KeyCase cases[] = {
        {SDLK_a, 'A'},
        {SDLK_m, 'M'},
        {SDLK_z, 'Z'},
        {SDLK_0, '0'},
        {SDLK_9, '9'},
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
    // The streamed SDL key names the failing pair, since EXPECT_EQ inside the loop would otherwise
    // not show which case failed.
    for (const KeyCase& c : cases)
        EXPECT_EQ(sdl_backend::display_key_of(c.sdl_key), c.display_key) << "SDL key " << c.sdl_key;
}

TEST(SdlKeys, UnknownKeysAreNone) {
    // Some keys sit right beside known ones, such as F13 after F12 and keypad 5 near keypad Enter,
    // so a table that mapped whole ranges would fail here.
    for (SDL_Keycode key : {SDLK_UNKNOWN, SDLK_F13, SDLK_CAPSLOCK, SDLK_LGUI, SDLK_KP_5, SDLK_MINUS,
                            SDLK_PRINTSCREEN})
        EXPECT_EQ(sdl_backend::display_key_of(key), static_cast<uint32_t>(key_none))
            << "SDL key " << key;
}

TEST(SdlKeys, ModifiersOfEitherSide) {
    // With no SDL modifier bits set, the result is 0, no display modifier at all.
    EXPECT_EQ(sdl_backend::modifiers_of(KMOD_NONE), 0u);
    EXPECT_EQ(sdl_backend::modifiers_of(KMOD_LSHIFT), static_cast<uint32_t>(input_shift));
    EXPECT_EQ(sdl_backend::modifiers_of(KMOD_RSHIFT), static_cast<uint32_t>(input_shift));
    EXPECT_EQ(sdl_backend::modifiers_of(KMOD_RCTRL), static_cast<uint32_t>(input_control));
    EXPECT_EQ(sdl_backend::modifiers_of(KMOD_LALT), static_cast<uint32_t>(input_alt));
    // Several bits are combined with OR and Num Lock's bit is dropped, so KMOD_LCTRL | KMOD_RALT |
    // KMOD_NUM gives only input_control | input_alt.
    EXPECT_EQ(sdl_backend::modifiers_of(KMOD_LCTRL | KMOD_RALT | KMOD_NUM),
              static_cast<uint32_t>(input_control | input_alt))
        << "Num Lock is no modifier of the program";
}

} // namespace
