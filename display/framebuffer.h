// A software framebuffer: what one top-level window shows (menu bar and client area).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Pixels are 0x00RRGGBB (the order SDL surfaces use), row by row from the top left.
// COLORREF values (0x00BBGGRR) are converted at the GDI boundary.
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

constexpr uint32_t rgb_of_colorref(uint32_t colorref) {
    return ((colorref & 0xFFu) << 16) | (colorref & 0xFF00u) | ((colorref >> 16) & 0xFFu);
}
constexpr uint32_t colorref_of_rgb(uint32_t rgb) {
    return rgb_of_colorref(rgb);
}
