// Menu structure (order, identifiers, sub-menus), bad menu handles, and where drop-downs go.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "win32/linux/menu_internal.h"
#include "win32/linux/menu_layout.h"
#include "win32/win32_api.h"

namespace {

// The buffer starts zeroed, so if the lookup fails the result is an empty string.
std::string text_of(HMENU menu, UINT position) {
    char buffer[64] = {};
    GetMenuStringA(menu, position, buffer, sizeof buffer, MF_BYPOSITION);
    return buffer;
}

// The items of a menu as "text=id" (sub-menus as "text>"), separators as "-".
std::vector<std::string> describe(HMENU menu) {
    std::vector<std::string> items;
    // The count is read on every pass; a failed count of -1 gives no items. The sub-menu check
    // comes first, so an item that opens a pop-up is always shown with ">".
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        if (GetSubMenu(menu, position) != nullptr) {
            items.push_back(text_of(menu, static_cast<UINT>(position)) + ">");
        } else if (GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION) & MF_SEPARATOR) {
            items.push_back("-");
        } else {
            items.push_back(text_of(menu, static_cast<UINT>(position)) + "=" +
                            std::to_string(GetMenuItemID(menu, position)));
        }
    }
    return items;
}

// One insertion scenario: build fills a fresh menu and sub-menu, and the two lists are their
// expected descriptions.
struct InsertCase {
    const char* name;
    void (*build)(HMENU menu, HMENU sub_menu);
    std::vector<std::string> menu_items;
    std::vector<std::string> sub_menu_items;
};
void PrintTo(const InsertCase& value, std::ostream* out) {
    *out << value.name;
}

class MenuInsertion : public ::testing::TestWithParam<InsertCase> {};

TEST_P(MenuInsertion, ItemsLandInOrder) {
    const HMENU menu = CreatePopupMenu();
    const HMENU sub_menu = CreatePopupMenu();
    GetParam().build(menu, sub_menu);
    EXPECT_EQ(describe(menu), GetParam().menu_items);
    EXPECT_EQ(describe(sub_menu), GetParam().sub_menu_items);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuInsertion,
    ::testing::Values(InsertCase{"AppendKeepsOrder",
                                 [](HMENU menu, HMENU) {
                                     // Items keep the order they were appended in, not the order
                                     // of their identifiers.
                                     AppendMenuA(menu, MF_STRING, 3, "c");
                                     AppendMenuA(menu, MF_STRING, 1, "a");
                                     AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
                                     AppendMenuA(menu, MF_STRING, 2, "b");
                                 },
                                 {"c=3", "a=1", "-", "b=2"},
                                 {}},
                      InsertCase{"MinusOneByCommandAppendsPopup",
                                 [](HMENU menu, HMENU sub_menu) {
                                     AppendMenuA(menu, MF_STRING, 7, "first");
                                     // No item has command -1, yet the pop-up lands at the end, as
                                     // the expected list shows.
                                     InsertMenuA(menu, static_cast<UINT>(-1),
                                                 MF_BYCOMMAND | MF_POPUP,
                                                 reinterpret_cast<UINT_PTR>(sub_menu),
                                                 "10\xD1\x85"
                                                 "10");
                                     AppendMenuA(sub_menu, MF_STRING, 1, "The average opponent");
                                 },
                                 {"first=7", "10\xD1\x85"
                                             "10>"},
                                 {"The average opponent=1"}},
                      InsertCase{"ByPositionInsertsBefore",
                                 [](HMENU menu, HMENU) {
                                     AppendMenuA(menu, MF_STRING, 1, "a");
                                     AppendMenuA(menu, MF_STRING, 2, "b");
                                     // Position 0 inserts before "a". Position 2 in z, a, b
                                     // inserts before "b". Position 99 is past the end, so "x" is
                                     // appended.
                                     InsertMenuA(menu, 0, MF_BYPOSITION, 9, "z");
                                     InsertMenuA(menu, 2, MF_BYPOSITION, 8, "y");
                                     InsertMenuA(menu, 99, MF_BYPOSITION, 7, "x");
                                 },
                                 {"z=9", "a=1", "y=8", "b=2", "x=7"},
                                 {}},
                      InsertCase{"ByCommandFindsItemsInSubMenus",
                                 [](HMENU menu, HMENU sub_menu) {
                                     AppendMenuA(sub_menu, MF_STRING, 4, "d");
                                     AppendMenuA(menu, MF_POPUP,
                                                 reinterpret_cast<UINT_PTR>(sub_menu), "sub");
                                     // Command 4 lives in sub_menu, so the new item is placed
                                     // there before "d", and the top menu keeps only "sub".
                                     InsertMenuA(menu, 4, MF_BYCOMMAND, 5, "before d");
                                     InsertMenuA(menu, 1234, MF_BYCOMMAND, 6,
                                                 "nowhere"); // no such command: fails
                                 },
                                 {"sub>"},
                                 {"before d=5", "d=4"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Three kinds of bad handle: null, one never created, and one already destroyed.
TEST(MenuHandles, BadHandlesFailCleanly) {
    const HMENU never_made = reinterpret_cast<HMENU>(static_cast<uintptr_t>(0x1234));
    const HMENU destroyed = CreateMenu();
    ASSERT_TRUE(DestroyMenu(destroyed));
    for (HMENU bad : {static_cast<HMENU>(nullptr), never_made, destroyed}) {
        EXPECT_FALSE(IsMenu(bad));
        EXPECT_FALSE(DestroyMenu(bad));
        EXPECT_FALSE(AppendMenuA(bad, MF_STRING, 1, "x"));
        EXPECT_FALSE(InsertMenuA(bad, static_cast<UINT>(-1), MF_BYPOSITION, 1, "x"));
        // Clearing the error first ensures that the error checked next was set by GetMenuItemCount
        // itself.
        SetLastError(0);
        EXPECT_EQ(GetMenuItemCount(bad), -1);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
        EXPECT_EQ(GetMenuItemID(bad, 0), static_cast<UINT>(-1));
        EXPECT_EQ(GetSubMenu(bad, 0), nullptr);
        EXPECT_EQ(GetMenuStringA(bad, 0, nullptr, 0, MF_BYPOSITION), 0);
    }
    const HMENU menu = CreateMenu();
    // Appending a destroyed sub-menu fails and leaves the menu empty.
    EXPECT_FALSE(
        AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(destroyed), "dead sub-menu"));
    EXPECT_EQ(GetMenuItemCount(menu), 0);
    EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(-1)) << "no item there";
    // A negative position finds no sub-menu.
    EXPECT_EQ(GetSubMenu(menu, -1), nullptr);
}

// Destroying the bar also destroys both levels beneath it.
TEST(MenuHandles, DestroyingAMenuDestroysItsSubMenus) {
    const HMENU bar = CreateMenu();
    const HMENU drop_down = CreatePopupMenu();
    const HMENU nested = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuA(drop_down, MF_POPUP, reinterpret_cast<UINT_PTR>(nested), "nested"));
    ASSERT_TRUE(AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(drop_down), "heading"));
    ASSERT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(drop_down));
    EXPECT_FALSE(IsMenu(nested));
    const HMENU fresh = CreateMenu(); // may reuse a slot; the old handles stay dead
    EXPECT_TRUE(IsMenu(fresh));
    EXPECT_FALSE(IsMenu(bar));
}

// Putting outer into inner would make a cycle, and putting outer into outer a self-loop. Both
// appends fail, and the failed one leaves inner empty.
TEST(MenuHandles, AMenuCannotContainItself) {
    const HMENU outer = CreatePopupMenu();
    const HMENU inner = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuA(outer, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), "inner"));
    EXPECT_FALSE(AppendMenuA(inner, MF_POPUP, reinterpret_cast<UINT_PTR>(outer), "loop"));
    EXPECT_FALSE(AppendMenuA(outer, MF_POPUP, reinterpret_cast<UINT_PTR>(outer), "self"));
    EXPECT_EQ(GetMenuItemCount(inner), 0);
}

TEST(MenuText, IsCutToTheBufferOrMeasuredWithoutOne) {
    const HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 5, "The strong opponent");
    char small[5] = {'?', '?', '?', '?', '?'};
    // A 5-byte buffer takes 4 characters plus the terminator, and the return value is the 4
    // characters copied.
    EXPECT_EQ(GetMenuStringA(menu, 0, small, sizeof small, MF_BYPOSITION), 4);
    EXPECT_STREQ(small, "The ");
    // With no buffer the call returns the full length: 19 characters for "The strong opponent".
    EXPECT_EQ(GetMenuStringA(menu, 5, nullptr, 0, MF_BYCOMMAND), 19);
}

// The game's menu, laid out on framebuffers of its two window sizes.
struct LayoutCase {
    const char* name;
    int framebuffer_width;
    int framebuffer_height;
    bool sub_menus_open_to_the_right;
};
void PrintTo(const LayoutCase& value, std::ostream* out) {
    *out << value.name;
}

class DropDownLayout : public ::testing::TestWithParam<LayoutCase> {
  protected:
    // The same tree as the session fixture, except that both boards use commands 1 and 2.
    void SetUp() override {
        bar = CreateMenu();
        new_game = CreatePopupMenu();
        for (HMENU& board : boards) {
            board = CreatePopupMenu();
            AppendMenuA(board, MF_STRING, 1, "The average opponent");
            AppendMenuA(board, MF_STRING, 2, "The strong opponent");
        }
        AppendMenuA(new_game, MF_POPUP, reinterpret_cast<UINT_PTR>(boards[0]),
                    "10\xD1\x85"
                    "10");
        AppendMenuA(new_game, MF_POPUP, reinterpret_cast<UINT_PTR>(boards[1]),
                    "20\xD1\x85"
                    "20");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(new_game), "New Game");
    }
    HMENU bar = nullptr;
    HMENU new_game = nullptr;
    HMENU boards[2] = {};
};

// For each board, the path holds new_game's layout and then the board's. Each frame must lie
// inside the framebuffer, and each item must have width and end within its frame.
TEST_P(DropDownLayout, EveryMenuStaysInsideTheWindow) {
    const LayoutCase& c = GetParam();
    const RECT bar_rect{0, 0, c.framebuffer_width, menu_bar_height};
    const RECT whole{0, 0, c.framebuffer_width, c.framebuffer_height};
    for (HMENU board : boards) {
        const std::vector<menu::PopupLayout> path =
            menu::lay_out_path(bar, bar_rect, board, c.framebuffer_width, c.framebuffer_height);
        ASSERT_EQ(path.size(), 2u);
        for (const menu::PopupLayout& layout : path) {
            EXPECT_GE(layout.frame.left, whole.left);
            EXPECT_GE(layout.frame.top, whole.top);
            EXPECT_LE(layout.frame.right, whole.right);
            EXPECT_LE(layout.frame.bottom, whole.bottom);
            for (const RECT& item : layout.items) {
                EXPECT_GT(item.right - item.left, 0);
                EXPECT_LE(item.right, layout.frame.right);
            }
        }
        const RECT& parent = path[0].frame;
        const RECT& child = path[1].frame;
        if (c.sub_menus_open_to_the_right) {
            // Allows the child to start up to sub_menu_overlap + 1 pixels left of the parent's
            // right edge.
            EXPECT_GE(child.left, parent.right - menu::sub_menu_overlap - 1);
        } else {
            EXPECT_LT(child.left, parent.right - menu::sub_menu_overlap)
                << "other side or overlapping";
        }
        if (c.sub_menus_open_to_the_right) {
            // boards[0] opens from item 0 and boards[1] from item 1.
            const size_t opener = board == boards[0] ? 0 : 1;
            EXPECT_EQ(path[1].items[0].top, path[0].items[opener].top)
                << "level with the item that opens it";
        } else {
            for (const RECT& item : path[0].items) {
                // A standard intersection test on rectangles with exclusive right and bottom
                // edges, so rectangles that only touch do not count as covering.
                const bool covers = child.left < item.right && item.left < child.right &&
                                    child.top < item.bottom && item.top < child.bottom;
                EXPECT_FALSE(covers) << "the parent's items stay visible and reachable";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(GameWindows, DropDownLayout,
                         ::testing::Values(LayoutCase{"SmallBoard", 204, 236, false},
                                           LayoutCase{"LargeBoard", 404, 436, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The position of the bar heading under `point` (framebuffer pixels), or -1: what the menu
// session finds under the mouse.
int menu_bar_hit_test(HMENU menu, const RECT& bar_rect, POINT point) {
    // PtInRect rejects points outside the bar first, so a point below the bar gives -1 even when
    // its x lies under a heading.
    if (!PtInRect(&bar_rect, point)) return -1;
    return menu::item_at(menu::lay_out_bar(menu, bar_rect), point);
}

TEST(BarLayout, HeadingsSitLeftToRightAndHitTestFindsThem) {
    const HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "New Game");
    AppendMenuA(bar, MF_STRING, 9, "&Help");
    const RECT bar_rect{0, 0, 300, menu_bar_height};
    const std::vector<RECT> headings = menu::lay_out_bar(bar, bar_rect);
    ASSERT_EQ(headings.size(), 2u);
    EXPECT_EQ(headings[0].left, 0);
    // Headings sit side by side with no gap.
    EXPECT_EQ(headings[1].left, headings[0].right);
    for (int position = 0; position < 2; ++position) {
        const RECT& heading = headings[static_cast<size_t>(position)];
        const POINT centre{(heading.left + heading.right) / 2, (heading.top + heading.bottom) / 2};
        EXPECT_EQ(menu_bar_hit_test(bar, bar_rect, centre), position);
    }
    // Inside the bar but to the right of "&Help", so item_at finds no heading.
    EXPECT_EQ(menu_bar_hit_test(bar, bar_rect, POINT{299, 5}), -1) << "past the last heading";
    EXPECT_EQ(menu_bar_hit_test(bar, bar_rect, POINT{5, 25}), -1) << "below the bar";
}

} // namespace
