// Writes the first frame the Linux build shows, the game's window (menu bar and client area)
// as the headless display holds it once the game first waits for input, as a binary PPM
// file: the reference the browser's first screenshot must match pixel for pixel.
//
// Usage: first_frame <output.ppm>
#include <cstdio>
#include <fstream>

#include "display/framebuffer.h"
#include "game/window/main_procedure.h"
#include "win32/linux/window_internal.h"
#include "win32/test_support.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: first_frame <output.ppm>\n");
        return 2;
    }
    bool written = false;
    bool ok = false;
    test_support::set_idle_handler([&] {
        const HWND window = GetActiveWindow();
        if (written || window == nullptr) return;
        written = true;
        if (const Framebuffer* frame = platform::framebuffer_of(window)) {
            std::ofstream out(argv[1], std::ios::binary);
            out << "P6\n" << frame->width << " " << frame->height << "\n255\n";
            for (const uint32_t pixel : frame->pixels) {
                const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8),
                                     static_cast<char>(pixel)};
                out.write(rgb, 3);
            }
            ok = static_cast<bool>(out);
        }
        test_support::request_close(window);
    });
    run_main_procedure();
    test_support::set_idle_handler({});
    if (!ok) std::fprintf(stderr, "first_frame: no frame was written to %s\n", argv[1]);
    return ok ? 0 : 1;
}
