// Reads the game's board, its marks and its menus from a screenshot.
#include "tests/support/x11/screen_reading.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace desktop {
namespace {

// Pixels are 0x00RRGGBB, so red sits in bits 16 to 23; green and blue below read the lower two
// bytes in the same layout.
int red(uint32_t pixel) {
    return static_cast<int>((pixel >> 16) & 0xFF);
}
int green(uint32_t pixel) {
    return static_cast<int>((pixel >> 8) & 0xFF);
}
int blue(uint32_t pixel) {
    return static_cast<int>(pixel & 0xFF);
}
// A weighted grey level from 0 to 255 with weights 30, 59 and 11 percent: white gives 255 and
// board_grey (0xF1 in each channel) gives 241. The text readers below treat anything under 0x80 as
// dark.
int brightness(uint32_t pixel) {
    return (red(pixel) * 30 + green(pixel) * 59 + blue(pixel) * 11) / 100;
}

// Cells alternate like a chessboard: (0, 0) and (1, 1) are grey, (1, 0) and (0, 1) are white.
uint32_t background_of(int x, int y) {
    return (x + y) % 2 == 0 ? board_grey : board_white;
}

// A pixel is ink when at least one channel is more than 96 away from the background. On white,
// 0x9F9F9F (96 away) is still background and 0x9E9E9E (97 away) is ink, so pale anti-aliased
// fringes drop out.
bool is_ink(uint32_t pixel, uint32_t background) {
    const int distance = std::max({std::abs(red(pixel) - red(background)),
                                   std::abs(green(pixel) - green(background)),
                                   std::abs(blue(pixel) - blue(background))});
    return distance > 96;
}

// The order of the tests matters: a pixel with every channel under 0x70, such as 0x000060, is
// black even if blue leads. Blue or red needs that channel to beat both others by more than 0x60.
// Anything else, greens included, is other.
InkColour colour_of(uint32_t pixel) {
    if (red(pixel) < 0x70 && green(pixel) < 0x70 && blue(pixel) < 0x70) return InkColour::black;
    if (blue(pixel) > red(pixel) + 0x60 && blue(pixel) > green(pixel) + 0x60)
        return InkColour::blue;
    if (red(pixel) > blue(pixel) + 0x60 && red(pixel) > green(pixel) + 0x60) return InkColour::red;
    return InkColour::other;
}

// Half-open on the right and bottom, matching how the rectangles below are built, so a rectangle
// with left == right holds no point.
bool inside(const Rect& rect, int x, int y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// Only clamps each edge to the image; it does not reorder them. A rectangle wholly off the image
// comes out inverted, and the loops over it simply run zero times.
Rect clipped(const Image& image, Rect area) {
    return {std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, image.width),
            std::min(area.bottom, image.height)};
}

// Cells are told apart by their corners, which no mark reaches.
bool cell_shows_background(const Image& image, const BoardView& board, int x, int y) {
    const Rect cell = board.cell(x, y);
    // The cell's far corner is tested first, so the scan in find_board ends at the image's edge
    // instead of counting cells beyond it.
    if (!image.contains(cell.right - 1, cell.bottom - 1)) return false;
    // The corners must equal the background exactly, so a cursor-yellow or anti-aliased corner
    // makes the cell fail.
    const uint32_t expected = background_of(x, y);
    const int corners[4][2] = {{cell.left, cell.top},
                               {cell.right - 1, cell.top},
                               {cell.left, cell.bottom - 1},
                               {cell.right - 1, cell.bottom - 1}};
    for (const auto& corner : corners)
        if (image.at(corner[0], corner[1]) != expected) return false;
    return true;
}

} // namespace

std::optional<BoardView> find_board(const Image& image) {
    // Cell (0, 0) is grey, and it is the first grey pixel that starts a whole checkerboard:
    // the anti-aliased edges of letters may hold that grey too.
    for (int top = 0; top < image.height; ++top)
        for (int left = 0; left < image.width; ++left) {
            // Exact match only. The first grey pixel in row-major order becomes the candidate
            // top-left of cell (0, 0), and every later pixel gets its own try if this one fails.
            if (image.at(left, top) != board_grey) continue;
            BoardView board{left, top, 0};
            // Counts cells along row 0 until one no longer shows the expected background. On a
            // 3-by-3 board, cells 0, 1 and 2 match and cell 3 lies beyond it, so cells becomes 3.
            // The same count is used for the height, so the board is taken as square.
            while (cell_shows_background(image, board, board.cells, 0))
                ++board.cells;
            // A lone grey pixel, such as a letter's edge, gives no run of two cells, so the search
            // moves on.
            if (board.cells < 2) continue;
            // Marks never reach the corners, so a board that already holds marks still passes this
            // full check.
            bool whole = true;
            for (int y = 0; y < board.cells && whole; ++y)
                for (int x = 0; x < board.cells && whole; ++x)
                    whole = cell_shows_background(image, board, x, y);
            if (whole) return board;
        }
    return std::nullopt;
}

// Only the four corners are read, each of which must be exactly cursor_yellow; a corner outside
// the image makes the answer false.
bool cell_shows_cursor(const Image& image, const BoardView& board, int x, int y) {
    const Rect cell = board.cell(x, y);
    for (const int column : {cell.left, cell.right - 1})
        for (const int row : {cell.top, cell.bottom - 1})
            if (!image.contains(column, row) || image.at(column, row) != cursor_yellow)
                return false;
    return true;
}

// Any pixel outside the image makes the answer false, so a cell cut off by the image's edge never
// counts as all one colour.
bool cell_all_of(const Image& image, const BoardView& board, int x, int y, uint32_t colour) {
    const Rect cell = board.cell(x, y);
    for (int row = cell.top; row < cell.bottom; ++row)
        for (int column = cell.left; column < cell.right; ++column)
            if (!image.contains(column, row) || image.at(column, row) != colour) return false;
    return true;
}

CellInk read_cell(const Image& image, const BoardView& board, int x, int y) {
    CellInk ink;
    // Clipping keeps the reads inside the image; a cell partly off screen is read only where it
    // shows.
    const Rect cell = clipped(image, board.cell(x, y));
    const uint32_t background = background_of(x, y);
    // The box starts inverted (left at the right edge and so on), so the first ink pixel sets all
    // four edges. Without ink it stays inverted, but it is unused then.
    Rect box{cell.right, cell.bottom, cell.left, cell.top};
    // 256 is above any brightness, so the first ink pixel always sets the colour; later pixels
    // replace it only if strictly darker, so ties keep the earlier pixel in row-major order.
    int darkest = 256;
    for (int row = cell.top; row < cell.bottom; ++row)
        for (int column = cell.left; column < cell.right; ++column) {
            const uint32_t pixel = image.at(column, row);
            if (!is_ink(pixel, background)) continue;
            ++ink.pixels;
            box = {std::min(box.left, column), std::min(box.top, row),
                   std::max(box.right, column + 1), std::max(box.bottom, row + 1)};
            // The most saturated or darkest pixel carries the mark's colour; the anti-aliased
            // edges are paler mixtures.
            const int weight = brightness(pixel);
            if (weight < darkest) {
                darkest = weight;
                ink.colour = colour_of(pixel);
            }
        }
    // Without ink the result stays at its defaults: no pixels, colour none, centre not inked.
    if (ink.pixels == 0) return ink;
    // The middle pixel of the ink's box: for columns 10 to 20 (right edge 21), (10 + 20) / 2 = 15.
    const int middle_x = (box.left + box.right - 1) / 2;
    const int middle_y = (box.top + box.bottom - 1) / 2;
    // Any one ink pixel in the 3-by-3 square around that middle marks the centre as inked, which
    // tolerates an X whose strokes cross a pixel off the exact middle.
    for (int row = middle_y - 1; row <= middle_y + 1; ++row)
        for (int column = middle_x - 1; column <= middle_x + 1; ++column)
            if (image.contains(column, row) && is_ink(image.at(column, row), background))
                ink.centre_inked = true;
    return ink;
}

int marks_on(const Image& image, const BoardView& board) {
    int marked = 0;
    for (int y = 0; y < board.cells; ++y)
        for (int x = 0; x < board.cells; ++x)
            marked += read_cell(image, board, x, y).pixels > 0 ? 1 : 0;
    return marked;
}

Rect changed_area(const Image& before, const Image& after, Rect area, Rect excluded) {
    // Screenshots of different sizes compare as nothing changed.
    if (before.width != after.width || before.height != after.height) return {};
    area = clipped(after, area);
    // Starts inverted, like the box in read_cell, so the first differing pixel sets every edge.
    Rect box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (!inside(excluded, x, y) && before.at(x, y) != after.at(x, y))
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
    // Rect{} is returned in place of an empty box, so every nothing-changed answer is the same
    // value.
    return box.empty() ? Rect{} : box;
}

std::vector<int> text_lines(const Image& image, Rect area) {
    area = clipped(image, area);
    // Frame lines run along the edges: look a few pixels inside them, and count only runs of
    // rows tall enough to be letters.
    constexpr int margin = 3;
    constexpr int shortest_letters = 4;
    std::vector<int> middles;
    int run_start = -1;
    // Runs to area.bottom inclusive. On that extra pass the inner loop does not run, so dark stays
    // false and a run touching the bottom edge is still closed and counted.
    for (int y = area.top; y <= area.bottom; ++y) {
        bool dark = false;
        // Only the columns from margin to right - margin are read, skipping frame lines at the
        // sides; a row is dark as soon as one pixel there has brightness under 0x80.
        for (int x = area.left + margin; y < area.bottom && x < area.right - margin && !dark; ++x)
            dark = brightness(image.at(x, y)) < 0x80;
        if (dark && run_start < 0) run_start = y;
        if (!dark && run_start >= 0) {
            // A run covers rows run_start to y - 1 and needs at least 4 rows. Rows 10 to 15 end at
            // y = 16, a height of 6, and give the middle (10 + 15) / 2 = 12.
            if (y - run_start >= shortest_letters) middles.push_back((run_start + y - 1) / 2);
            run_start = -1;
        }
    }
    return middles;
}

Rect text_box(const Image& image, Rect area) {
    area = clipped(image, area);
    // The box starts inverted, as in changed_area, and covers every dark pixel with no margin, so
    // frame lines inside `area` widen it.
    Rect box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (brightness(image.at(x, y)) < 0x80)
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
    return box.empty() ? Rect{} : box;
}

Image wait_for(XClient& client, unsigned long window, int patience_ms,
               const std::function<bool(const Image&)>& wanted, int interval_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience_ms);
    // One capture is taken before any check, so even with no patience the caller gets a fresh
    // screenshot. The last capture is returned whether or not `wanted` held, so callers must test
    // it again.
    Image image = client.capture(window);
    // `wanted` is called exactly once per capture, before the clock is read. The stateful
    // predicates below depend on this.
    while (!wanted(image) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(interval_ms));
        image = client.capture(window);
    }
    return image;
}

Image wait_for_settled(XClient& client, unsigned long window, int patience_ms,
                       const std::function<bool(const Image&)>& wanted, int interval_ms) {
    // Starts empty, so the first capture is never judged settled; at least two captures are
    // needed.
    Image previous;
    return wait_for(
        client, window, patience_ms,
        [&](const Image& image) {
            const bool settled = image.pixels == previous.pixels;
            previous = image;
            // The short-circuit means `wanted` is only asked about a frame that matches the one
            // before it.
            return settled && wanted(image);
        },
        interval_ms);
}

Image wait_for_change(XClient& client, unsigned long window, int patience_ms, const Image& before,
                      Rect area, Rect excluded, int interval_ms) {
    // Starts as `before`, so a first capture equal to `before` counts as settled but shows no
    // change. A result needs a changed frame that the next capture repeats.
    Image previous = before;
    return wait_for(
        client, window, patience_ms,
        [&](const Image& image) {
            const bool settled = image.pixels == previous.pixels;
            previous = image;
            return settled && !changed_area(before, image, area, excluded).empty();
        },
        interval_ms);
}

} // namespace desktop
