// A window's children: in z order, the first on top, and by where they lie. Repainting part of
// a window repaints the children under that part; the grid finds them without looking at every
// child, so that hiding one cell of a board of 400 looks at a handful of cells, not at 400.
#pragma once

#include <cstdint>
#include <vector>

#include "win32/linux/sibling_list.h"

namespace subset {

struct Window;

// The squares of the grid that list a child (inclusive ranges of square numbers), or that it is
// on the list of wide children.
struct GridPlace {
    enum class Kind : uint8_t { none, squares, wide };
    Kind kind = Kind::none;
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

class ChildList : private SiblingList<Window> {
  public:
    // Squares of square_side pixels, grid_side of them a side from the parent's client origin.
    // A child over more than wide_squares of them, or reaching beyond the grid, goes on the
    // list of wide children, which every search looks at; an area over more than
    // search_squares of them is better served by looking at every child.
    static constexpr LONG square_side = 32;
    static constexpr LONG grid_side = 64;
    static constexpr LONG wide_squares = 64;
    static constexpr LONG search_squares = 16;

    using SiblingList<Window>::begin;
    using SiblingList<Window>::end;
    using SiblingList<Window>::rbegin;
    using SiblingList<Window>::rend;
    using SiblingList<Window>::empty;
    using SiblingList<Window>::size;
    using SiblingList<Window>::first;
    using SiblingList<Window>::last;
    using SiblingList<Window>::handles;
    using SiblingList<Window>::for_each;
    using SiblingList<Window>::find_if;
    using SiblingList<Window>::contains;

    const SiblingList<Window>& order() const { return *this; }

    // As SiblingList's, and the child is placed by its client rectangle.
    void push_back(Window& child);
    void push_front(Window& child);
    void insert_after(const Window* above, Window& child);
    void remove(Window& child);

    // The child's client rectangle changed; nothing when it is not in this list.
    void moved(Window& child);

    // Calls visit(child) for the children whose client rectangle may meet `area` (the parent's
    // client coordinates), each once, in no particular order; the caller tests each. visit must
    // not change the list. False, with nothing visited, when the area is too large for the
    // grid to help.
    template <typename Visit> bool for_each_near(const RECT& area, const Visit& visit) const {
        return visit_near(
            area,
            [](const void* function, Window& child) {
                (*static_cast<const Visit*>(function))(child);
            },
            &visit);
    }

  private:
    bool visit_near(const RECT& area, void (*visit)(const void*, Window&),
                    const void* function) const;
    void place(Window& child, const GridPlace& place);
    void unplace(Window& child);

    std::vector<std::vector<Window*>> squares_; // row by row, grid_side a row; as many rows as used
    std::vector<Window*> wide_;
};

} // namespace subset
