// SDL's own floor for the start-up probe: a bare SDL2 program that maps a window of the game's
// size with the board's checkerboard in it, as one image, and answers a click by marking two
// cells. It sets the same hints and environment as the desktop program's SDL backend, so the
// probe's figures for it are what SDL itself costs; whatever the game needs above them is ours.
//
// Usage: sdl_floor   (the probe starts it as it starts the game)
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/window/board_geometry.h"

namespace {

// The game's first window under a desktop without frames: menu bar and client area of the
// 20 x 20 board.
constexpr int cells = 20;
constexpr int menu_bar = 19;
constexpr int width = 404;
constexpr int height = 436;
constexpr uint32_t grey = 0xF1F1F1;
constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t ink = 0x000000;

void fill(std::vector<uint32_t>& image, int left, int top, int side, uint32_t colour) {
    for (int y = top; y < top + side; ++y)
        for (int x = left; x < left + side; ++x)
            image[static_cast<size_t>(y) * width + x] = colour;
}

void show(SDL_Window* window, std::vector<uint32_t>& image) {
    SDL_Surface* target = SDL_GetWindowSurface(window);
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(image.data(), width, height, 32,
                                                             width * 4, SDL_PIXELFORMAT_RGB888);
    SDL_BlitSurface(source, nullptr, target, nullptr);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(window);
}

} // namespace

int main() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    if (SDL_getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr)
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    SDL_DisplayMode mode{};
    SDL_GetDesktopDisplayMode(0, &mode);
    SDL_Window* window = SDL_CreateWindow("SDL floor", (mode.w - width) / 2, (mode.h - height) / 2,
                                          width, height, SDL_WINDOW_HIDDEN);
    if (window == nullptr) return 1;

    std::vector<uint32_t> image(static_cast<size_t>(width) * height, 0xD4D0C8);
    const int left = board::cell_left(0);
    const int top = board::cell_top(0) + menu_bar;
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x)
            fill(image, left + x * board::cell_size, top + y * board::cell_size, board::cell_size,
                 (x + y) % 2 == 0 ? grey : white);
    SDL_ShowWindow(window);
    show(window, image);

    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
            show(window, image);
        if (event.type != SDL_MOUSEBUTTONDOWN) continue;
        for (const int cell : {9, 10})
            fill(image, left + cell * board::cell_size + 6, top + cell * board::cell_size + 6,
                 board::cell_size - 12, ink);
        show(window, image);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
