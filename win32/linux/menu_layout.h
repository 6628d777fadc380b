// Where the menu bar's headings and the items of drop-down menus go, and how they are drawn,
// all in the pixels of the window's framebuffer.
#pragma once

#include <cstddef>
#include <vector>

#include "display/framebuffer.h"
#include "win32/linux/menu_objects.h"

namespace menu {

// Sizes of the Windows 10 look.
constexpr int heading_padding = 7; // left and right of a heading's text
constexpr int item_height = 22;    // a text entry of a drop-down
constexpr int separator_height = 9;
constexpr int popup_border = 1;
constexpr int popup_padding = 2;    // between the border and the first and last item
constexpr int text_left = 30;       // the check-mark column comes before the text
constexpr int text_right_gap = 26;  // after the text: room for the sub-menu arrow
constexpr int sub_menu_overlap = 3; // a sub-menu covers this much of its parent

struct PopupLayout {
    HMENU menu = nullptr;
    RECT frame{0, 0, 0, 0};
    std::vector<RECT> items;
};

// The headings' rects inside `bar_rect`, left to right (one row).
std::vector<RECT> lay_out_bar(HMENU bar, const RECT& bar_rect);

// A drop-down opened under a bar heading, kept inside the framebuffer.
PopupLayout lay_out_drop_down(HMENU popup, const RECT& heading, int framebuffer_width,
                              int framebuffer_height);

// A sub-menu opened beside item `item` of its parent: to the right, or to the left when it
// doesn't fit, or overlapping the parent when it fits on neither side.
PopupLayout lay_out_sub_menu(HMENU popup, const RECT& parent_frame, const RECT& item,
                             int framebuffer_width, int framebuffer_height);

// The index of the item under `point`, or -1 (separators count as items here).
int item_at(const std::vector<RECT>& items, POINT point);

enum class HeadingLook { normal, hot, open };

void paint_bar(HMENU bar, Framebuffer& framebuffer, const RECT& bar_rect, int marked_position,
               HeadingLook look);
void paint_popup(const PopupLayout& layout, Framebuffer& framebuffer, int selected_position);

// The layouts of every menu on the way from the bar down to `target`, following the path of
// headings and items that open them (empty when `target` can't be reached from the bar).
std::vector<PopupLayout> lay_out_path(HMENU bar, const RECT& bar_rect, HMENU target,
                                      int framebuffer_width, int framebuffer_height);

} // namespace menu
