// A window's children in z order and on the grid of where they lie (child_list.h).
#include "win32/linux/child_list.h"

#include <algorithm>

#include "win32/linux/window.h"

namespace subset {
namespace {

// The squares a range of pixels (inclusive) spans.
struct SquareRange {
    // Both bounds are inclusive square numbers and may be negative.
    LONG first = 0;
    LONG last = 0;
};

LONG square_of(LONG pixel) {
    const int64_t side = ChildList::square_side;
    const int64_t value = pixel;
    // This is floor division, so negative pixels land in negative squares: -1 gives -((0)/32)-1 =
    // -1, -32 gives -((31)/32)-1 = -1, and -33 gives -2. The 64-bit value keeps -value from
    // overflowing at the lowest LONG.
    return static_cast<LONG>(value >= 0 ? value / side : -((-value - 1) / side) - 1);
}

// The pixels a child's side from `low` to `high` may meet an area at: an empty child still
// meets an area that holds its point, and a reversed one is taken by its two ends.
SquareRange squares_of_child(LONG low, LONG high) {
    // The right and bottom edges are exclusive, so a child from 0 to 64 covers squares 0..1. An
    // empty child at 40..40 gives square 1 only, and a reversed one at 70..10 gives squares 0..2.
    if (high > low) return SquareRange{square_of(low), square_of(high - 1)};
    return SquareRange{square_of(std::min(low, high)), square_of(std::max(low, high))};
}

SquareRange squares_of_area(LONG low, LONG high) {
    // The last square is that of high - 1, but never before low's, so an empty area still looks at
    // the square holding its point.
    return SquareRange{square_of(low), square_of(std::max(low, high - 1))};
}

int64_t count_of(const SquareRange& columns, const SquareRange& rows) {
    // Computed in 64 bits so that the product of two wide ranges cannot overflow.
    return (int64_t{columns.last} - columns.first + 1) * (int64_t{rows.last} - rows.first + 1);
}

size_t index_of(LONG column, LONG row) {
    // Row-major, with grid_side squares to a row, matching the layout of squares_.
    return static_cast<size_t>(row) * ChildList::grid_side + static_cast<size_t>(column);
}

// Takes `child` out of `windows`, whose order does not matter.
void take_out(std::vector<Window*>& windows, const Window& child) {
    // Swapping with the last element makes removal constant-time; a child that is not present is
    // ignored.
    auto it = std::find(windows.begin(), windows.end(), &child);
    if (it == windows.end()) return;
    *it = windows.back();
    windows.pop_back();
}

// Where a child with this client rectangle goes.
GridPlace place_of(const RECT& rect) {
    const SquareRange columns = squares_of_child(rect.left, rect.right);
    const SquareRange rows = squares_of_child(rect.top, rect.bottom);
    // Goes wide when it spans more than 64 squares (9 by 8 = 72 is wide, 8 by 8 = 64 is not),
    // starts at a negative square, or reaches past square 63 (pixel 2047).
    if (count_of(columns, rows) > ChildList::wide_squares || columns.first < 0 || rows.first < 0 ||
        columns.last >= ChildList::grid_side || rows.last >= ChildList::grid_side)
        return GridPlace{GridPlace::Kind::wide};
    return GridPlace{GridPlace::Kind::squares, columns.first, rows.first, columns.last, rows.last};
}

bool operator==(const GridPlace& one, const GridPlace& other) {
    return one.kind == other.kind && one.left == other.left && one.top == other.top &&
           one.right == other.right && one.bottom == other.bottom;
}

} // namespace

void ChildList::push_back(Window& child) {
    SiblingList<Window>::push_back(child);
    place(child, place_of(child.client_rect));
}

void ChildList::push_front(Window& child) {
    SiblingList<Window>::push_front(child);
    place(child, place_of(child.client_rect));
}

void ChildList::insert_after(const Window* above, Window& child) {
    SiblingList<Window>::insert_after(above, child);
    place(child, place_of(child.client_rect));
}

void ChildList::remove(Window& child) {
    // A child that is not in this list is left alone, its grid_place included.
    if (!contains(child)) return;
    unplace(child);
    SiblingList<Window>::remove(child);
}

void ChildList::moved(Window& child) {
    if (!contains(child)) return;
    const GridPlace now = place_of(child.client_rect);
    // A move that keeps the same squares changes nothing in the grid.
    if (now == child.grid_place) return;
    unplace(child);
    place(child, now);
}

bool ChildList::visit_near(const RECT& area, void (*visit)(const void*, Window&),
                           const void* function) const {
    const SquareRange columns = squares_of_area(area.left, area.right);
    const SquareRange rows = squares_of_area(area.top, area.bottom);
    // For example, an area of 5 by 4 = 20 squares returns false, and the caller then looks at
    // every child.
    if (count_of(columns, rows) > search_squares) return false;
    // Rows past the end of squares_ hold no children, so the loops are clamped to the used rows
    // and to the grid.
    const LONG used_rows = static_cast<LONG>(squares_.size() / grid_side);
    for (LONG row = std::max(rows.first, 0); row <= std::min(rows.last, used_rows - 1); ++row) {
        for (LONG column = std::max(columns.first, 0);
             column <= std::min(columns.last, grid_side - 1); ++column) {
            for (Window* child : squares_[index_of(column, row)]) {
                // A child over several of the squares is reached in the first of them only.
                const GridPlace& place = child->grid_place;
                // A child is visited only in the first square it shares with the area: max(its
                // left, the area's first column) by max(its top, the area's first row). A child
                // over columns 2..4, searched with columns 3..5, is visited at column 3 only.
                if (std::max(place.left, columns.first) == column &&
                    std::max(place.top, rows.first) == row)
                    visit(function, *child);
            }
        }
    }
    // Wide children are visited on every search, wherever the area lies.
    for (Window* child : wide_)
        visit(function, *child);
    return true;
}

void ChildList::place(Window& child, const GridPlace& place) {
    child.grid_place = place;
    if (place.kind == GridPlace::Kind::wide) wide_.push_back(&child);
    // A place of kind none is recorded but listed nowhere.
    if (place.kind != GridPlace::Kind::squares) return;
    const size_t rows_needed = static_cast<size_t>(place.bottom) + 1;
    // The grid only ever grows, by whole rows, up to the lowest row in use.
    if (squares_.size() < rows_needed * grid_side) squares_.resize(rows_needed * grid_side);
    for (LONG row = place.top; row <= place.bottom; ++row)
        for (LONG column = place.left; column <= place.right; ++column)
            squares_[index_of(column, row)].push_back(&child);
}

void ChildList::unplace(Window& child) {
    GridPlace& place = child.grid_place;
    if (place.kind == GridPlace::Kind::wide) take_out(wide_, child);
    if (place.kind == GridPlace::Kind::squares) {
        for (LONG row = place.top; row <= place.bottom; ++row)
            for (LONG column = place.left; column <= place.right; ++column)
                take_out(squares_[index_of(column, row)], child);
    }
    // Resetting to none makes a second unplace, or a remove after it, do nothing.
    place = GridPlace{};
}

} // namespace subset
