// A software framebuffer: what one top-level window shows (menu bar and client area).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Pixels are 0x00RRGGBB (the order SDL surfaces use), row by row from the top left. Colours
// kept the other way round, blue in the low byte (0x00BBGGRR), are converted with pixel_of_bgr
// and bgr_of_pixel by whoever keeps them so.
struct Framebuffer {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    // No screen shows more than this; a larger window keeps only its top-left part, so that no
    // requested size can exhaust memory. Drawing is clipped to the framebuffer.
    static constexpr int max_side = 8192;

    // Every pixel black.
    void resize(int new_width, int new_height);
    uint32_t* row(int y) {
        return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    }
};

// A 0x00BBGGRR colour as a pixel, and back: red and blue change places.
constexpr uint32_t pixel_of_bgr(uint32_t bgr) {
    return ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}
constexpr uint32_t bgr_of_pixel(uint32_t pixel) {
    return pixel_of_bgr(pixel);
}
