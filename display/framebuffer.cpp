// The software framebuffer's pixel store.
#include "display/framebuffer.h"

void Framebuffer::resize(int new_width, int new_height) {
    // Each side is clamped to 0..max_side: -3 becomes 0, 10000 becomes 8192.
    width = new_width < 0 ? 0 : new_width > max_side ? max_side : new_width;
    height = new_height < 0 ? 0 : new_height > max_side ? max_side : new_height;
    // assign discards all earlier pixels and sets every pixel to 0.
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}
