// Keys and modifiers as SDL reports them, turned into the display interface's keys.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>

#include "display/display.h"

namespace sdl_backend {

// The DisplayKey of an SDL key, or key_none for a key the program has no name for.
DisplayKey display_key_of(SDL_Keycode key);

// SDL's modifier state as the display interface's input_shift / input_control / input_alt.
uint32_t modifiers_of(uint16_t sdl_modifiers);

} // namespace sdl_backend
