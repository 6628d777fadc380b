// Draws the program's icon, a little five-in-a-row board, and writes it as a Windows icon
// file (.ico) with one 48 x 48 image of 32 bits per pixel, or as a PNG file of any size for
// the desktops of Linux and the page (the 48 x 48 one holds the very pixels of the Windows
// icon), or as the page's maskable icon: the picture within the middle of an opaque square
// that a launcher may crop to any shape. Runs on the build machine.
// Usage: icon_generator output.ico
//        icon_generator --png SIZE output.png
//        icon_generator --maskable-png SIZE output.png
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "resources/png_file.h"

namespace {

constexpr int icon_size = 48;
constexpr int cells = 5; // the board shows five by five cells
constexpr int cell_size = 8;
constexpr int board_origin = (icon_size - cells * cell_size) / 2; // 4: a margin all round

// Colours as 0xAARRGGBB.
constexpr uint32_t transparent = 0x00000000;
constexpr uint32_t frame = 0xFF505050;
constexpr uint32_t board_grey = 0xFFF1F1F1;
constexpr uint32_t board_white = 0xFFFFFFFF;
constexpr uint32_t cross_black = 0xFF000000;
constexpr uint32_t five_red = 0xFFE00000;
constexpr uint32_t nought_blue = 0xFF0000FF;
constexpr uint32_t page_blue = 0xFF3A6EA5; // the page's background and its manifest's colours

using Picture = std::array<std::array<uint32_t, icon_size>, icon_size>; // [y][x], top row first

enum class Mark { none, black_cross, red_cross, blue_nought };

void draw_cross(Picture& picture, int left, int top, uint32_t colour) {
    for (int step = 1; step < cell_size - 1; ++step) {
        picture[top + step][left + step] = colour;
        picture[top + step][left + cell_size - 1 - step] = colour;
    }
}

void draw_nought(Picture& picture, int left, int top, uint32_t colour) {
    const double centre = (cell_size - 1) / 2.0;
    for (int y = 0; y < cell_size; ++y) {
        for (int x = 0; x < cell_size; ++x) {
            const double distance = std::hypot(x - centre, y - centre);
            if (distance >= 1.9 && distance <= 3.2) picture[top + y][left + x] = colour;
        }
    }
}

// A board in play: the person's five along the falling diagonal (red), a black cross beside
// it and the computer's noughts, its latest one in blue.
Picture draw_icon() {
    std::array<std::array<Mark, cells>, cells> marks{};
    for (int i = 0; i < cells; ++i)
        marks[i][i] = Mark::red_cross;
    marks[0][3] = Mark::black_cross;
    marks[3][0] = Mark::blue_nought;
    marks[4][1] = Mark::blue_nought;
    marks[1][4] = Mark::blue_nought;

    Picture picture;
    for (auto& row : picture)
        row.fill(transparent);
    const int board_end = board_origin + cells * cell_size;
    for (int y = board_origin - 1; y <= board_end; ++y) {
        for (int x = board_origin - 1; x <= board_end; ++x)
            picture[y][x] = frame;
    }
    for (int row = 0; row < cells; ++row) {
        for (int column = 0; column < cells; ++column) {
            const int left = board_origin + column * cell_size;
            const int top = board_origin + row * cell_size;
            const uint32_t background = (row + column) % 2 == 0 ? board_grey : board_white;
            for (int y = 0; y < cell_size; ++y)
                for (int x = 0; x < cell_size; ++x)
                    picture[top + y][left + x] = background;
            switch (marks[row][column]) {
            case Mark::none:
                break;
            case Mark::black_cross:
                draw_cross(picture, left, top, cross_black);
                break;
            case Mark::red_cross:
                draw_cross(picture, left, top, five_red);
                break;
            case Mark::blue_nought:
                draw_nought(picture, left, top, nought_blue);
                break;
            }
        }
    }
    return picture;
}

const Picture& picture_48() {
    static const Picture picture = draw_icon();
    return picture;
}

// The same picture as a shape, at a point (u, v) of the 48 x 48 square (pixel (x, y) covers
// [x, x + 1) x [y, y + 1)): what other sizes sample, so they keep the picture's proportions.
uint32_t colour_at(double u, double v) {
    const double board_end = board_origin + cells * cell_size;
    if (u < board_origin - 1 || v < board_origin - 1 || u >= board_end + 1 || v >= board_end + 1)
        return transparent;
    if (u < board_origin || v < board_origin || u >= board_end || v >= board_end) return frame;
    const int column = static_cast<int>((u - board_origin) / cell_size);
    const int row = static_cast<int>((v - board_origin) / cell_size);
    const double x = u - board_origin - column * cell_size; // within the cell, 0 to 8
    const double y = v - board_origin - row * cell_size;
    const Picture& drawn = picture_48();
    const uint32_t background = (row + column) % 2 == 0 ? board_grey : board_white;
    // The marks: the strokes of a cross run from (1, 1) to (7, 7) and from (1, 7) to (7, 1);
    // a nought is a ring about the cell's middle.
    const bool on_stroke = x >= 1 && x <= 7 && y >= 1 && y <= 7 &&
                           (std::abs(x - y) <= 0.6 || std::abs(x + y - cell_size) <= 0.6);
    const double distance = std::hypot(x - cell_size / 2.0, y - cell_size / 2.0);
    const bool on_ring = distance >= 1.7 && distance <= 3.4;
    // The mark's colour is the one the 48 x 48 picture shows in that cell, if any.
    uint32_t ink = background;
    const int left = board_origin + column * cell_size;
    const int top = board_origin + row * cell_size;
    for (int dy = 0; dy < cell_size && ink == background; ++dy)
        for (int dx = 0; dx < cell_size && ink == background; ++dx)
            if (drawn[top + dy][left + dx] != background) ink = drawn[top + dy][left + dx];
    if (ink == background) return background;
    const bool nought = ink == nought_blue;
    return (nought ? on_ring : on_stroke) ? ink : background;
}

// The picture at `size` x `size` pixels, each the average of 8 x 8 samples of the shape.
std::vector<uint32_t> draw_at_size(int size) {
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(size) * size);
    if (size == icon_size) {
        for (const auto& row : picture_48())
            pixels.insert(pixels.end(), row.begin(), row.end());
        return pixels;
    }
    constexpr int samples = 8;
    const double scale = static_cast<double>(icon_size) / size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double alpha = 0;
            double red = 0;
            double green = 0;
            double blue = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const uint32_t colour = colour_at((x + (sx + 0.5) / samples) * scale,
                                                      (y + (sy + 0.5) / samples) * scale);
                    const double a = (colour >> 24) / 255.0;
                    alpha += a;
                    red += a * ((colour >> 16) & 0xFF);
                    green += a * ((colour >> 8) & 0xFF);
                    blue += a * (colour & 0xFF);
                }
            }
            if (alpha == 0) {
                pixels.push_back(transparent);
                continue;
            }
            const auto channel = [](double value) {
                return static_cast<uint32_t>(std::clamp(static_cast<int>(value + 0.5), 0, 255));
            };
            pixels.push_back(channel(alpha * 255 / (samples * samples)) << 24 |
                             channel(red / alpha) << 16 | channel(green / alpha) << 8 |
                             channel(blue / alpha));
        }
    }
    return pixels;
}

// The maskable icon: the picture at five eighths of `size`, in the middle of a square of the
// page's colour. A launcher keeps at least the circle of radius 0.4 x `size` about the middle;
// the board's corners lie at 0.39 x `size` from it (42 of the picture's 48 units, times 5/8,
// over the square root of 2), so no shape it crops to cuts into the board.
std::vector<uint32_t> draw_maskable(int size) {
    const int inner = (size * 5 + 4) / 8;
    const int offset = (size - inner) / 2;
    const std::vector<uint32_t> picture = draw_at_size(inner);
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size, page_blue);
    for (int y = 0; y < inner; ++y) {
        for (int x = 0; x < inner; ++x) {
            const uint32_t colour = picture[static_cast<size_t>(y) * inner + x];
            const uint32_t alpha = colour >> 24;
            // Straight alpha over the opaque background, each channel rounded.
            const auto over = [alpha](uint32_t top, uint32_t below) {
                return (top * alpha + below * (255 - alpha) + 127) / 255;
            };
            uint32_t mixed = 0xFF000000;
            for (const int shift : {16, 8, 0})
                mixed |= over((colour >> shift) & 0xFF, (page_blue >> shift) & 0xFF) << shift;
            pixels[static_cast<size_t>(y + offset) * size + x + offset] = mixed;
        }
    }
    return pixels;
}

void put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// The icon file: its directory with one entry, then the image as a device-independent bitmap
// of double height (colour rows, then the transparency mask), rows from the bottom up.
std::vector<uint8_t> icon_file(const Picture& picture) {
    constexpr uint32_t header_size = 40;
    constexpr uint32_t colour_bytes = icon_size * icon_size * 4;
    constexpr uint32_t mask_row_bytes = (icon_size + 31) / 32 * 4; // rows padded to 32 bits
    constexpr uint32_t mask_bytes = mask_row_bytes * icon_size;
    constexpr uint32_t image_bytes = header_size + colour_bytes + mask_bytes;
    constexpr uint32_t directory_bytes = 6 + 16;

    std::vector<uint8_t> out;
    put16(out, 0);            // reserved
    put16(out, 1);            // an icon
    put16(out, 1);            // one image
    out.push_back(icon_size); // width
    out.push_back(icon_size); // height
    out.push_back(0);         // no palette
    out.push_back(0);         // reserved
    put16(out, 1);            // planes
    put16(out, 32);           // bits per pixel
    put32(out, image_bytes);
    put32(out, directory_bytes); // where the image starts

    put32(out, header_size);
    put32(out, icon_size);     // width
    put32(out, icon_size * 2); // height of colour rows and mask together
    put16(out, 1);             // planes
    put16(out, 32);            // bits per pixel
    put32(out, 0);             // uncompressed
    put32(out, colour_bytes + mask_bytes);
    put32(out, 0); // no resolution
    put32(out, 0);
    put32(out, 0); // no palette
    put32(out, 0);

    for (int y = icon_size - 1; y >= 0; --y) {
        for (int x = 0; x < icon_size; ++x) {
            const uint32_t argb = picture[y][x];
            out.push_back(static_cast<uint8_t>(argb));       // blue
            out.push_back(static_cast<uint8_t>(argb >> 8));  // green
            out.push_back(static_cast<uint8_t>(argb >> 16)); // red
            out.push_back(static_cast<uint8_t>(argb >> 24)); // alpha
        }
    }
    for (int y = icon_size - 1; y >= 0; --y) {
        std::vector<uint8_t> row(mask_row_bytes, 0);
        for (int x = 0; x < icon_size; ++x) {
            if ((picture[y][x] >> 24) == 0) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    const std::string usage = "usage: icon_generator output.ico\n"
                              "       icon_generator --png SIZE output.png\n"
                              "       icon_generator --maskable-png SIZE output.png\n";
    std::vector<uint8_t> bytes;
    const char* output = nullptr;
    const std::string option = argc == 4 ? argv[1] : "";
    if (argc == 2) {
        bytes = icon_file(picture_48());
        output = argv[1];
    } else if (option == "--png" || option == "--maskable-png") {
        const int size = std::atoi(argv[2]);
        if (size < 8 || size > 1024) {
            std::cerr << "icon_generator: the size must be 8 to 1024 pixels, not \"" << argv[2]
                      << "\"\n";
            return 2;
        }
        // The maskable icon is opaque throughout: it needs no alpha channel.
        bytes = option == "--png" ? png_file::encode(size, size, draw_at_size(size), true)
                                  : png_file::encode(size, size, draw_maskable(size), false);
        output = argv[3];
    } else {
        std::cerr << usage;
        return 2;
    }
    std::ofstream file(output, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        std::cerr << "icon_generator: cannot write " << output << '\n';
        std::remove(output);
        return 1;
    }
    return 0;
}
