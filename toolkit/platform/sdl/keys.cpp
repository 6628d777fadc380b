// Keys and modifiers as SDL reports them, turned into the virtual-key codes of the Win32 subset.
#include "toolkit/platform/sdl/keys.h"

#include <SDL_keyboard.h>

#include "toolkit/platform/display.h"

namespace sdl_backend {
namespace {

struct KeyName {
    SDL_Keycode key;
    uint32_t virtual_key;
};

// Keys whose virtual-key code is not their character.
constexpr KeyName named_keys[] = {
    {SDLK_BACKSPACE, VK_BACK},  {SDLK_TAB, VK_TAB},       {SDLK_RETURN, VK_RETURN},   {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_ESCAPE, VK_ESCAPE},   {SDLK_SPACE, VK_SPACE},   {SDLK_PAGEUP, VK_PRIOR},    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},         {SDLK_HOME, VK_HOME},     {SDLK_LEFT, VK_LEFT},       {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},     {SDLK_DOWN, VK_DOWN},     {SDLK_INSERT, VK_INSERT},   {SDLK_DELETE, VK_DELETE},
    {SDLK_PAUSE, VK_PAUSE},     {SDLK_LSHIFT, VK_SHIFT},  {SDLK_RSHIFT, VK_SHIFT},    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},   {SDLK_LALT, VK_MENU},     {SDLK_RALT, VK_MENU},       {SDLK_F1, VK_F1},
    {SDLK_F2, VK_F2},           {SDLK_F3, VK_F3},         {SDLK_F4, VK_F4},           {SDLK_F5, VK_F5},
    {SDLK_F6, VK_F6},           {SDLK_F7, VK_F7},         {SDLK_F8, VK_F8},           {SDLK_F9, VK_F9},
    {SDLK_F10, VK_F10},         {SDLK_F11, VK_F11},       {SDLK_F12, VK_F12},
};

} // namespace

uint32_t virtual_key_of(SDL_Keycode key) {
    // Letters and digits: the virtual-key code is the upper-case character.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint32_t>(key - SDLK_a + 'A');
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<uint32_t>(key);
    for (const KeyName& name : named_keys)
        if (name.key == key) return name.virtual_key;
    return 0;
}

uint32_t modifiers_of(uint16_t sdl_modifiers) {
    uint32_t modifiers = 0;
    if (sdl_modifiers & KMOD_SHIFT) modifiers |= input_shift;
    if (sdl_modifiers & KMOD_CTRL) modifiers |= input_control;
    if (sdl_modifiers & KMOD_ALT) modifiers |= input_alt;
    return modifiers;
}

} // namespace sdl_backend
