// Layout and drawing of the menu bar and of drop-down menus (Windows 10 look).
#include "win32/linux/menu_layout.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "win32/declarations/gdi.h"
#include "win32/linux/gdi_internal.h"

namespace menu {
namespace {

// Framebuffer colours (0x00RRGGBB).
constexpr uint32_t bar_background = 0xFFFFFF;
// Hot colours mark a bar heading under the pointer (HeadingLook::hot); open colours mark the
// heading whose drop-down is showing (HeadingLook::open).
constexpr uint32_t hot_background = 0xE5F3FF;
constexpr uint32_t hot_border = 0xCCE8FF;
constexpr uint32_t open_background = 0xCCE8FF;
constexpr uint32_t open_border = 0x99D1FF;
constexpr uint32_t popup_background = 0xF2F2F2;
constexpr uint32_t popup_frame = 0xCCCCCC;
constexpr uint32_t selected_background = 0x91C9F7;
constexpr uint32_t separator_colour = 0xD7D7D7;
constexpr uint32_t text_colour = 0x000000;
constexpr uint32_t disabled_text_colour = 0x6D6D6D;

// text_width and draw_label share this format, so a width measured here is the width later drawn,
// with '&' prefixes neither shown nor counted.
constexpr UINT text_format = DT_SINGLELINE | DT_VCENTER | DT_HIDEPREFIX;

// Measures text as DrawTextA shows it (prefix characters removed).
int text_width(std::string_view text) {
    // A 1×1 scratch framebuffer only supplies a device context: DT_CALCRECT grows `rect` to the
    // text's extent without drawing, and its width is returned.
    Framebuffer scratch;
    scratch.resize(1, 1);
    HDC device_context =
        gdi_create_device_context(DeviceContextTarget{&scratch, {0, 0}, {0, 0, 0, 0}});
    RECT rect{0, 0, 0, 0};
    DrawTextA(device_context, text.data(), static_cast<int>(text.size()), &rect,
              text_format | DT_CALCRECT);
    gdi_release_device_context(device_context);
    return rect.right - rect.left;
}

// The label of an item and its accelerator text after a tab.
std::pair<std::string_view, std::string_view> split_label(const std::string& text) {
    // Only the first tab splits; any later tab stays inside the accelerator part. With no tab, the
    // accelerator is empty.
    const size_t tab = text.find('\t');
    if (tab == std::string::npos) return {text, {}};
    return {std::string_view(text).substr(0, tab), std::string_view(text).substr(tab + 1)};
}

// Four one-pixel lines just inside `rect`. Right and bottom are exclusive, so the right line sits
// at right - 1 and the bottom one at bottom - 1.
void frame_rect(Framebuffer& framebuffer, const RECT& rect, uint32_t rgb) {
    gdi_fill_framebuffer(framebuffer, RECT{rect.left, rect.top, rect.right, rect.top + 1}, rgb);
    gdi_fill_framebuffer(framebuffer, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom},
                         rgb);
    gdi_fill_framebuffer(framebuffer, RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, rgb);
    gdi_fill_framebuffer(framebuffer, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, rgb);
}

void draw_label(Framebuffer& framebuffer, std::string_view text, RECT rect, UINT alignment,
                uint32_t rgb) {
    // The clip rectangle covers the whole framebuffer. TRANSPARENT keeps the background already
    // filled under the text.
    HDC device_context = gdi_create_device_context(
        DeviceContextTarget{&framebuffer, {0, 0}, {0, 0, framebuffer.width, framebuffer.height}});
    SetBkMode(device_context, TRANSPARENT);
    SetTextColor(device_context, bgr_of_pixel(rgb));
    DrawTextA(device_context, text.data(), static_cast<int>(text.size()), &rect,
              text_format | alignment);
    gdi_release_device_context(device_context);
}

// A small right-pointing triangle, the sign of an item that opens a sub-menu.
void draw_arrow(Framebuffer& framebuffer, int right, int centre_y, uint32_t rgb) {
    // Column 0 at right - 4 is 7 pixels tall (half 3), and each column to its right loses one
    // pixel top and bottom, down to a single pixel at right - 1. The point faces right and stops
    // just before `right`.
    for (int column = 0; column < 4; ++column) {
        const int x = right - 4 + column;
        const int half = 3 - column;
        gdi_fill_framebuffer(framebuffer, RECT{x, centre_y - half, x + 1, centre_y + half + 1},
                             rgb);
    }
}

void draw_check(Framebuffer& framebuffer, int left, int centre_y, uint32_t rgb) {
    // Eight one-pixel columns, each 2 pixels tall. Positive rise is lower on screen, so the stroke
    // dips to centre_y + 2 at column 2 and climbs to centre_y - 3 at column 7.
    static constexpr int rise[] = {0, 1, 2, 1, 0, -1, -2, -3};
    for (int column = 0; column < 8; ++column) {
        const int y = centre_y + rise[column];
        gdi_fill_framebuffer(framebuffer, RECT{left + column, y, left + column + 1, y + 2}, rgb);
    }
}

// Two passes over the items. The first finds the width, the widest non-separator label plus its
// gaps and accelerator. The second stacks every item, separators included, at that one width. The
// frame adds the border on each side and padding above and below. An unknown menu yields an empty
// frame of borders and padding only.
PopupLayout lay_out_popup_at(HMENU popup, int left, int top) {
    PopupLayout layout;
    layout.menu = popup;
    const Menu* owner = find(popup);
    int width = 0;
    if (owner != nullptr) {
        for (const Item& item : owner->items) {
            if (item.is_separator()) continue;
            const auto [label, accelerator] = split_label(item.text);
            int item_width = text_left + text_width(label) + text_right_gap;
            if (!accelerator.empty()) item_width += text_width(accelerator) + 2 * heading_padding;
            width = std::max(width, item_width);
        }
    }
    const int inner_left = left + popup_border;
    int y = top + popup_border + popup_padding;
    if (owner != nullptr) {
        for (const Item& item : owner->items) {
            const int item_bottom = y + (item.is_separator() ? separator_height : item_height);
            layout.items.push_back(RECT{inner_left, y, inner_left + width, item_bottom});
            y = item_bottom;
        }
    }
    layout.frame =
        RECT{left, top, left + width + 2 * popup_border, y + popup_padding + popup_border};
    return layout;
}

// Frame and items move by the same delta, so every item keeps its place inside the frame.
void move_layout(PopupLayout& layout, int to_left, int to_top) {
    const int dx = to_left - layout.frame.left;
    const int dy = to_top - layout.frame.top;
    const auto shift = [&](RECT& rect) {
        rect.left += dx;
        rect.right += dx;
        rect.top += dy;
        rect.bottom += dy;
    };
    shift(layout.frame);
    for (RECT& item : layout.items)
        shift(item);
}

// A menu wider than the window is narrowed to it (its texts are cut at the right edge):
// it is drawn inside the window's framebuffer, unlike Windows' own pop-up windows.
void narrow_to(PopupLayout& layout, int framebuffer_width) {
    // Example: a 300-pixel frame in a 250-pixel framebuffer has excess 50. The frame's right edge
    // moves 50 left, and each item's right edge moves too, but never left of its own left edge.
    // Left edges stay put.
    const int excess = (layout.frame.right - layout.frame.left) - framebuffer_width;
    if (excess <= 0) return;
    layout.frame.right -= excess;
    for (RECT& item : layout.items)
        item.right = std::max(item.left, item.right - excess);
}

int width_of(const RECT& rect) {
    return rect.right - rect.left;
}
int height_of(const RECT& rect) {
    return rect.bottom - rect.top;
}

} // namespace

// PtInRect excludes right and bottom, so adjoining rectangles never both match. The first hit
// wins, separators can be hit as well, and -1 means no item.
int item_at(const std::vector<RECT>& items, POINT point) {
    for (size_t index = 0; index < items.size(); ++index) {
        if (PtInRect(&items[index], point)) return static_cast<int>(index);
    }
    return -1;
}

// Headings run left to right from bar_rect.left, one per item, each the full bar height. A
// separator takes only heading_padding. Nothing wraps, so headings past the right edge are still
// laid out. Result indices match item indices, which paint_bar and lay_out_path rely on.
std::vector<RECT> lay_out_bar(HMENU bar, const RECT& bar_rect) {
    std::vector<RECT> headings;
    const Menu* owner = find(bar);
    if (owner == nullptr) return headings;
    int x = bar_rect.left;
    for (const Item& item : owner->items) {
        const int width =
            item.is_separator() ? heading_padding : text_width(item.text) + 2 * heading_padding;
        headings.push_back(RECT{x, bar_rect.top, x + width, bar_rect.bottom});
        x += width;
    }
    return headings;
}

// The drop-down opens under the heading and is narrowed before the edge checks, so the shift below
// never needs more than the framebuffer's width. Example: framebuffer 640, heading left 600, menu
// width 100 gives right 700, so left becomes 540. A menu taller than the framebuffer gets top 0
// and still runs past the bottom.
PopupLayout lay_out_drop_down(HMENU popup, const RECT& heading, int framebuffer_width,
                              int framebuffer_height) {
    PopupLayout layout = lay_out_popup_at(popup, heading.left, heading.bottom);
    narrow_to(layout, framebuffer_width);
    int left = layout.frame.left;
    int top = layout.frame.top;
    if (layout.frame.right > framebuffer_width)
        left = std::max(0, framebuffer_width - width_of(layout.frame));
    if (layout.frame.bottom > framebuffer_height)
        top = std::max(0, framebuffer_height - height_of(layout.frame));
    move_layout(layout, left, top);
    return layout;
}

PopupLayout lay_out_sub_menu(HMENU popup, const RECT& parent_frame, const RECT& item,
                             int framebuffer_width, int framebuffer_height) {
    // The sub-menu starts at the parent's right edge, overlapping it by sub_menu_overlap. Its top
    // is raised by border and padding, so its first item lines up with the item that opened it.
    PopupLayout layout = lay_out_popup_at(popup, parent_frame.right - sub_menu_overlap,
                                          item.top - popup_border - popup_padding);
    narrow_to(layout, framebuffer_width);
    const int width = width_of(layout.frame);
    int left = layout.frame.left;
    int top = layout.frame.top;
    const int height = height_of(layout.frame);
    if (layout.frame.right > framebuffer_width) {
        // Flipped to the parent's left side, the sub-menu's right edge lands at parent_frame.left
        // + sub_menu_overlap.
        left = parent_frame.left + sub_menu_overlap - width;
        if (left < 0) {
            // Fits on neither side: share the parent's columns, below or above it where
            // possible, and never over the item that opened it (a release of the button
            // there would choose from the sub-menu).
            left = std::max(0, framebuffer_width - width);
            // Preference order: below the parent, above it, below the opening item, then above
            // that item. When none fits, top keeps the item-aligned value and is clamped below.
            if (parent_frame.bottom + height <= framebuffer_height) {
                top = parent_frame.bottom;
            } else if (parent_frame.top - height >= 0) {
                top = parent_frame.top - height;
            } else if (item.bottom + height <= framebuffer_height) {
                top = item.bottom;
            } else if (item.top - height >= 0) {
                top = item.top - height;
            }
        }
    }
    // Applies to every placement, the flipped and unflipped ones too. A menu taller than the
    // framebuffer ends up at top 0.
    if (top + height > framebuffer_height) top = std::max(0, framebuffer_height - height);
    move_layout(layout, left, top);
    return layout;
}

// The whole bar is filled first, so any space past the last heading shows the plain background.
// owner->items[index] is in range because lay_out_bar gives one heading per item.
void paint_bar(HMENU bar, Framebuffer& framebuffer, const RECT& bar_rect, int marked_position,
               HeadingLook look) {
    gdi_fill_framebuffer(framebuffer, bar_rect, bar_background);
    const Menu* owner = find(bar);
    if (owner == nullptr) return;
    const std::vector<RECT> headings = lay_out_bar(bar, bar_rect);
    for (size_t index = 0; index < headings.size(); ++index) {
        const Item& item = owner->items[index];
        if (item.is_separator()) continue;
        // A separator heading is skipped before this check, so it is never marked, even when
        // marked_position names it.
        if (static_cast<int>(index) == marked_position && look != HeadingLook::normal) {
            gdi_fill_framebuffer(framebuffer, headings[index],
                                 look == HeadingLook::open ? open_background : hot_background);
            frame_rect(framebuffer, headings[index],
                       look == HeadingLook::open ? open_border : hot_border);
        }
        draw_label(framebuffer, item.text, headings[index], DT_CENTER,
                   item.is_enabled() ? text_colour : disabled_text_colour);
    }
}

// The loop stops at the shorter of the layout's items and the menu's items, so a layout and menu
// of different lengths are never read past either end.
void paint_popup(const PopupLayout& layout, Framebuffer& framebuffer, int selected_position) {
    gdi_fill_framebuffer(framebuffer, layout.frame, popup_background);
    frame_rect(framebuffer, layout.frame, popup_frame);
    const Menu* owner = find(layout.menu);
    if (owner == nullptr) return;
    for (size_t index = 0; index < layout.items.size() && index < owner->items.size(); ++index) {
        const Item& item = owner->items[index];
        const RECT& rect = layout.items[index];
        if (item.is_separator()) {
            // The separator is a one-pixel line at the slot's vertical centre. It starts just left
            // of the text column and stops a pixel short of the right edge.
            const int y = (rect.top + rect.bottom) / 2;
            gdi_fill_framebuffer(framebuffer,
                                 RECT{rect.left + text_left - 2, y, rect.right - 1, y + 1},
                                 separator_colour);
            continue;
        }
        if (static_cast<int>(index) == selected_position) {
            // The selection fill leaves one pixel free at each side of the item.
            gdi_fill_framebuffer(framebuffer,
                                 RECT{rect.left + 1, rect.top, rect.right - 1, rect.bottom},
                                 selected_background);
        }
        const uint32_t colour = item.is_enabled() ? text_colour : disabled_text_colour;
        const int centre_y = (rect.top + rect.bottom) / 2;
        if ((item.flags & MF_CHECKED) != 0)
            draw_check(framebuffer, rect.left + 10, centre_y - 1, colour);
        const auto [label, accelerator] = split_label(item.text);
        draw_label(framebuffer, label,
                   RECT{rect.left + text_left, rect.top, rect.right, rect.bottom}, DT_LEFT, colour);
        if (!accelerator.empty()) {
            // The accelerator is right-aligned in a box that ends text_right_gap - 10 pixels
            // inside the item's right edge.
            draw_label(framebuffer, accelerator,
                       RECT{rect.left, rect.top, rect.right - text_right_gap + 10, rect.bottom},
                       DT_RIGHT, colour);
        }
        if (item.opens_sub_menu()) draw_arrow(framebuffer, rect.right - 10, centre_y, colour);
    }
}

// The result runs from a heading's drop-down down to `target`, with target's layout last. Every
// layout is placed exactly as lay_out_drop_down and lay_out_sub_menu would place it when opened.
// The result is empty when the bar is unknown, `target` is null, or `target` is the bar itself or
// not reachable.
std::vector<PopupLayout> lay_out_path(HMENU bar, const RECT& bar_rect, HMENU target,
                                      int framebuffer_width, int framebuffer_height) {
    // Depth-first search for the chain of items that leads from the bar to `target`.
    std::vector<PopupLayout> path;
    const Menu* owner = find(bar);
    if (owner == nullptr || target == nullptr) return path;
    const std::vector<RECT> headings = lay_out_bar(bar, bar_rect);
    struct Search {
        int width;
        int height;
        HMENU target;
        std::vector<PopupLayout>& path;
        // Each call pushes its layout and pops it again on failure, so `path` only ever holds the
        // chain being tried. The depth limit of 32 ends a search through menus that contain each
        // other.
        bool descend(const PopupLayout& layout, int depth) {
            path.push_back(layout);
            if (layout.menu == target) return true;
            const Menu* current = find(layout.menu);
            if (current != nullptr && depth < 32) {
                for (size_t index = 0; index < current->items.size(); ++index) {
                    const Item& item = current->items[index];
                    if (!item.opens_sub_menu() || find(item.sub_menu) == nullptr) continue;
                    if (descend(lay_out_sub_menu(item.sub_menu, layout.frame, layout.items[index],
                                                 width, height),
                                depth + 1)) {
                        return true;
                    }
                }
            }
            path.pop_back();
            return false;
        }
    } search{framebuffer_width, framebuffer_height, target, path};
    // The first heading whose drop-down leads to `target` ends the search. Headings without a live
    // sub-menu are skipped.
    for (size_t index = 0; index < owner->items.size(); ++index) {
        const Item& item = owner->items[index];
        if (!item.opens_sub_menu() || find(item.sub_menu) == nullptr) continue;
        if (search.descend(lay_out_drop_down(item.sub_menu, headings[index], framebuffer_width,
                                             framebuffer_height),
                           0)) {
            break;
        }
    }
    return path;
}

} // namespace menu

// A negative hot_position draws every heading plain. Any other position is drawn hot, never open.
void menu_paint_bar(HMENU menu, Framebuffer& framebuffer, const RECT& bar_rect, int hot_position) {
    menu::paint_bar(menu, framebuffer, bar_rect, hot_position,
                    hot_position >= 0 ? menu::HeadingLook::hot : menu::HeadingLook::normal);
}
