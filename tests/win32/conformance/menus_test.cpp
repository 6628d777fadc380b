// Menus chosen with the mouse: the command arrives as a posted WM_COMMAND (identifier, 0)
// after the menu has closed.
#include <gtest/gtest.h>

#include "tests/win32/conformance/recorder.h"

namespace conformance {
namespace {

// The game's menu: "New Game" with two board sizes, each offering two opponents.
class MenuChoice : public ::testing::Test {
  protected:
    // SetUp builds the menus from the inside out. The board pop-ups get their items first, each
    // board pop-up goes into "New Game", and "New Game" goes into the bar. The bar is then
    // attached to a new top window, and place_window may move that window. Last, the log is
    // cleared, so a test sees only the messages its own actions cause.
    void SetUp() override {
        bar = CreateMenu();
        new_game = CreatePopupMenu();
        small_board = CreatePopupMenu();
        large_board = CreatePopupMenu();
        // Identifiers 1 and 2 go to the small board and 3 and 4 to the large one.
        // ChoiceCase::command depends on this numbering: for example, the large board with the
        // strong opponent is command 4.
        AppendMenuA(small_board, MF_STRING, 1, "The average opponent");
        AppendMenuA(small_board, MF_STRING, 2, "The strong opponent");
        AppendMenuA(large_board, MF_STRING, 3, "The average opponent");
        AppendMenuA(large_board, MF_STRING, 4, "The strong opponent");
        // With MF_BYCOMMAND, the position -1 names no existing command, so the pop-up is added
        // after the last item. InsertingAtMinusOneByCommandAppends checks that the small board
        // ends up at position 0 and the large board at position 1.
        InsertMenuA(new_game, static_cast<UINT>(-1), MF_BYCOMMAND | MF_POPUP,
                    reinterpret_cast<UINT_PTR>(small_board),
                    "10\xD1\x85"
                    "10");
        InsertMenuA(new_game, static_cast<UINT>(-1), MF_BYCOMMAND | MF_POPUP,
                    reinterpret_cast<UINT_PTR>(large_board),
                    "20\xD1\x85"
                    "20");
        InsertMenuA(bar, static_cast<UINT>(-1), MF_BYCOMMAND | MF_POPUP,
                    reinterpret_cast<UINT_PTR>(new_game), "New Game");
        // The window is created without a menu. The bar is attached by SetMenu before place_window
        // runs, so a subclass that moves the window moves it with its bar in place.
        top = make_top_window(100, 100, 420, 475);
        // In gtest, a fatal failure in SetUp skips the test body, so no test runs against a window
        // that has no bar.
        ASSERT_TRUE(SetMenu(top, bar));
        // This hook runs before the pump, so any move it makes and the messages that move causes
        // are handled before clear_log.
        place_window();
        pump();
        clear_log();
    }
    // Removes any idle handler still installed, in addition to the reset at the end of choose, so
    // no handler carries over into the next test.
    void TearDown() override { test_support::set_idle_handler({}); }
    // Does nothing by default. MenuChoices overrides it to move the window against the screen's
    // right edge.
    virtual void place_window() {}

    // An item of a menu, or (menu null) a point in the client area.
    struct Step {
        // The menu whose item is clicked. When it is null, the step clicks client_point instead.
        HMENU menu;
        // Zero-based position of the item within menu. It is ignored when menu is null.
        uint32_t position;
        // In client coordinates of top. choose converts it to screen coordinates, and uses it only
        // when menu is null.
        POINT client_point = {0, 0};
    };
    // Clicks the items of `path` in turn. Each click is injected as soon as its item's place
    // is known: where the platform lays a drop-down out only once it is open, the click is
    // injected while the menu waits for input.
    void choose(std::vector<Step> path) {
        // Index of the next step to click. The lambda holds it by reference, so a direct call and
        // a later idle-handler call both advance the same counter.
        size_t next = 0;
        // The lambda holds its own copy of path but refers to next on this stack frame. For that
        // reason the handler is removed before choose returns.
        auto inject_known = [this, path, &next] {
            // Clicks as many steps in a row as can be placed now. It stops at the first item that
            // has no centre yet, and a later idle call continues from there.
            while (next < path.size()) {
                POINT centre = path[next].client_point;
                if (!path[next].menu) {
                    // A client-area step is converted from top's client coordinates to screen
                    // coordinates before it is clicked.
                    ClientToScreen(top, &centre);
                } else if (!test_support::menu_item_centre(top, path[next].menu,
                                                           path[next].position, &centre)) {
                    // This item is not laid out yet, because its drop-down is not open. The step
                    // waits for the next idle call, which comes while the menu session waits for
                    // input.
                    return;
                }
                test_support::click_screen(centre.x, centre.y);
                ++next;
            }
        };
        // The handler is installed before the first direct call. That way, clicks whose items
        // appear only inside the menu session can be injected while the session waits.
        test_support::set_idle_handler(inject_known);
        // Clicks whatever can be placed now, usually the bar heading. Once that click is pumped,
        // it starts the menu session.
        inject_known();
        // The pump runs the menu session. Each time the session would block, the idle handler
        // clicks the items that have opened by then.
        pump();
        // next reaches path.size() only if every step found its place. For example, a three-step
        // path that stalls after the bar leaves next at 1.
        EXPECT_EQ(next, path.size()) << "clicks made";
        test_support::set_idle_handler({});
    }

    // Set by SetUp. new_game hangs from the bar, and small_board and large_board hang from
    // new_game at positions 0 and 1.
    HMENU bar = nullptr, new_game = nullptr, small_board = nullptr, large_board = nullptr;
    HWND top = nullptr;
};

TEST_F(MenuChoice, BarHeadingsHaveAPlaceAndMissingItemsNone) {
    POINT centre;
    // The heading's centre must lie between the window's left and right edges, and between the
    // window's top and the top of the client area.
    ASSERT_TRUE(test_support::menu_item_centre(top, bar, 0, &centre));
    RECT outer;
    GetWindowRect(top, &outer);
    EXPECT_GT(centre.x, outer.left);
    EXPECT_LT(centre.x, outer.right);
    POINT client_origin{0, 0};
    // Converts the client origin to screen coordinates. Its y value is where the client area
    // begins, below the bar.
    ClientToScreen(top, &client_origin);
    EXPECT_GT(centre.y, outer.top);
    EXPECT_LT(centre.y, client_origin.y) << "the bar lies above the client area";
    // The bar has only position 0, and new_game has only positions 0 and 1. A position past the
    // end has no place.
    EXPECT_FALSE(test_support::menu_item_centre(top, bar, 1, &centre));
    EXPECT_FALSE(test_support::menu_item_centre(top, new_game, 2, &centre));
    // A newly created pop-up that is attached to nothing has no place, even at position 0.
    EXPECT_FALSE(test_support::menu_item_centre(top, CreatePopupMenu(), 0, &centre))
        << "a menu not reachable from the bar";
}

TEST_F(MenuChoice, InsertingAtMinusOneByCommandAppends) {
    // The bar has one heading and new_game has two entries, so every insertion at -1 was added at
    // the end.
    EXPECT_EQ(GetMenuItemCount(bar), 1);
    EXPECT_EQ(GetMenuItemCount(new_game), 2);
    EXPECT_EQ(GetSubMenu(bar, 0), new_game);
    EXPECT_EQ(GetSubMenu(new_game, 0), small_board);
    EXPECT_EQ(GetSubMenu(new_game, 1), large_board);
    // Position 1 of the large board is the last item SetUp gave it, with identifier 4.
    EXPECT_EQ(GetMenuItemID(large_board, 1), 4u);
}

// board and opponent are item positions in new_game and in the chosen board pop-up. command is the
// identifier SetUp gave that pair: for example, board 1 and opponent 0 give 3.
struct ChoiceCase {
    const char* name;
    int board;    // 0: 10 x 10, 1: 20 x 20
    int opponent; // 0: average, 1: strong
    WPARAM command;
    // The small game window at the screen's right edge: the sub-menus find no room on the
    // right and must open elsewhere, still usable.
    bool small_window_at_right_edge = false;
};

// gtest prints a parameter through PrintTo. Printing only the name keeps failure messages short.
void PrintTo(const ChoiceCase& c, std::ostream* stream) {
    *stream << c.name;
}

// Parameterised form of the fixture. Through place_window, the parameter also decides where the
// window stands.
class MenuChoices : public MenuChoice, public ::testing::WithParamInterface<ChoiceCase> {
  protected:
    // Called from SetUp after SetMenu. Only the edge cases move the window.
    void place_window() override {
        if (!GetParam().small_window_at_right_edge) return;
        // Putting x at the screen width minus 220, with a width of 220, places the window's right
        // edge on the screen's right edge. On a screen 1920 wide, for example, x is 1700.
        ASSERT_TRUE(MoveWindow(top, GetSystemMetrics(SM_CXSCREEN) - 220, 100, 220, 275, TRUE));
        // The pump handles the move's messages before SetUp clears the log.
        pump();
    }
};

TEST_P(MenuChoices, EntryChosenByClicksIsPostedAfterTheMenuCloses) {
    const ChoiceCase& c = GetParam();
    // Board position 0 opens small_board and position 1 opens large_board.
    const HMENU board_menu = c.board == 0 ? small_board : large_board;
    // Three clicks: the bar heading, the board entry in new_game, then the opponent in the board
    // pop-up.
    choose({{bar, 0},
            {new_game, static_cast<uint32_t>(c.board)},
            {board_menu, static_cast<uint32_t>(c.opponent)}});
    // The lParam of WM_INITMENUPOPUP is the pop-up's position in its parent: 0 for new_game on the
    // bar, and c.board for the board pop-up. The command is posted, so it appears once as peeked
    // from the queue and once as received by the procedure.
    const std::vector<Expected> expected = {
        {Seen::peeked, top, WM_NCLBUTTONDOWN, HTMENU},
        {Seen::received, top, WM_INITMENU, reinterpret_cast<WPARAM>(bar)},
        {Seen::received, top, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(new_game), 0},
        {Seen::received, top, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(board_menu), c.board},
        {Seen::peeked, top, WM_COMMAND, c.command, 0},
        {Seen::received, top, WM_COMMAND, c.command, 0},
    };
    // mismatch returns an empty string when the log agrees with these expectations.
    EXPECT_EQ(mismatch(message_log(), expected), "");
}

// Each test is named after ChoiceCase::name. The two edge cases repeat two of the choices with the
// window moved to the screen's right edge.
INSTANTIATE_TEST_SUITE_P(Entries, MenuChoices,
                         ::testing::Values(ChoiceCase{"SmallAverage", 0, 0, 1},
                                           ChoiceCase{"SmallStrong", 0, 1, 2},
                                           ChoiceCase{"LargeAverage", 1, 0, 3},
                                           ChoiceCase{"LargeStrong", 1, 1, 4},
                                           ChoiceCase{"SmallStrongAtTheEdge", 0, 1, 2, true},
                                           ChoiceCase{"LargeAverageAtTheEdge", 1, 0, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The menu session looks at the queue after it posts the chosen command: once the click on
// the bar has been dispatched, a wait for new messages sleeps with the command still queued,
// and only a wait that counts what was seen wakes for it.
TEST_F(MenuChoice, ChosenCommandIsQueuedButNoLongerNew) {
    POINT points[3];
    // All three places must be known before any menu opens; the ASSERTs stop the test if one is
    // not. The third point is position 1 of small_board, which is command 2.
    ASSERT_TRUE(test_support::menu_item_centre(top, bar, 0, &points[0]));
    ASSERT_TRUE(test_support::menu_item_centre(top, new_game, 0, &points[1]));
    ASSERT_TRUE(test_support::menu_item_centre(top, small_board, 1, &points[2]));
    // All three clicks are queued before any of them is handled.
    for (const POINT& point : points)
        test_support::click_screen(point.x, point.y);
    MSG message;
    bool bar_clicked = false;
    // Dispatches queued messages only up to and including the click on the bar. Dispatching that
    // click runs the menu session, which takes the remaining clicks and posts the command.
    while (!bar_clicked && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
        bar_clicked = message.message == WM_NCLBUTTONDOWN;
    }
    ASSERT_TRUE(bar_clicked);
    // With no flags and no time to wait, the wait times out, even though the command is still
    // queued.
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0),
              static_cast<DWORD>(WAIT_TIMEOUT));
    // MWMO_INPUTAVAILABLE also counts messages that were queued and already seen, so this wait
    // reports the command.
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, MWMO_INPUTAVAILABLE),
              static_cast<DWORD>(WAIT_OBJECT_0));
    pump();
    // After the menu session, the only peeked message left is the command with identifier 2 and
    // lParam 0.
    EXPECT_EQ(mismatch(message_log(), {{Seen::peeked, top, WM_COMMAND, 2, 0}}), "");
}

TEST_F(MenuChoice, ClickOutsideTheMenuChoosesNothing) {
    // The second step clicks client point 200,300 while the drop-down is open.
    choose({{bar, 0}, {nullptr, 0, {200, 300}}});
    EXPECT_EQ(mismatch(message_log(), {{Seen::received, top, WM_INITMENUPOPUP,
                                        reinterpret_cast<WPARAM>(new_game), 0}}),
              "");
    // The menu opened, but no WM_COMMAND reached the procedure, and the window still exists.
    EXPECT_TRUE(relevant(message_log(), {{Seen::received, top, WM_COMMAND}}).empty());
    EXPECT_TRUE(IsWindow(top));
}

TEST(MenuItems, StateChangesReturnThePreviousStateAndMissingItemsMinusOne) {
    const HMENU menu = CreatePopupMenu();
    const HMENU sub = CreatePopupMenu();
    AppendMenuA(sub, MF_STRING, 20, "Inner");
    AppendMenuA(sub, MF_STRING, 21, "Inner too");
    AppendMenuA(menu, MF_STRING, 10, "First");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Sub");
    // This is the value that all three calls return for an item that does not exist.
    const UINT missing = static_cast<UINT>(-1);
    // The three calls answer with a previous state or a state, -1 for a missing item.
    UINT(*enable)
    (HMENU, UINT, UINT) = [](HMENU m, UINT i, UINT f) {
        // A lambda with no captures converts to a plain function pointer, so all three calls fit
        // one table. The cast turns the return value into a UINT, so -1 can be compared with
        // missing.
        return static_cast<UINT>(EnableMenuItem(m, i, f));
    };
    UINT(*check)
    (HMENU, UINT, UINT) = [](HMENU m, UINT i, UINT f) {
        return static_cast<UINT>(CheckMenuItem(m, i, f));
    };
    UINT(*state)
    (HMENU, UINT, UINT) = [](HMENU m, UINT i, UINT f) { return GetMenuState(m, i, f); };
    // The cases run in order on the same menu, and each sees what earlier cases did. "gray again"
    // returns the MF_GRAYED that "gray" set. "check again" targets item 10 by command, the same
    // item "check" reached at position 0. For the pop-up, the high byte holds the sub-menu's item
    // count: 2 items give (2 << 8) | MF_POPUP.
    const struct {
        const char* name;
        UINT (*call)(HMENU, UINT, UINT);
        UINT item, flags, returned;
    } cases[] = {
        {"gray", enable, 10, MF_BYCOMMAND | MF_GRAYED, MF_ENABLED},
        {"gray again", enable, 10, MF_BYCOMMAND | MF_GRAYED, MF_GRAYED},
        {"check", check, 0, MF_BYPOSITION | MF_CHECKED, MF_UNCHECKED},
        {"check again", check, 10, MF_BYCOMMAND | MF_CHECKED, MF_CHECKED},
        {"enable missing", enable, 99, MF_BYCOMMAND | MF_ENABLED, missing},
        {"check missing", check, 7, MF_BYPOSITION | MF_CHECKED, missing},
        {"state of first", state, 10, MF_BYCOMMAND, MF_GRAYED | MF_CHECKED},
        {"state of separator", state, 1, MF_BYPOSITION, MF_SEPARATOR | MF_GRAYED | MF_DISABLED},
        {"state of pop-up", state, 2, MF_BYPOSITION, (2u << 8) | MF_POPUP},
        {"state of item inside", state, 21, MF_BYCOMMAND, MF_ENABLED},
        {"state of missing", state, 99, MF_BYCOMMAND, missing},
    };
    // "state of item inside" finds command 21 inside sub, so a lookup by command also reaches
    // items of nested pop-ups.
    for (const auto& c : cases)
        EXPECT_EQ(c.call(menu, c.item, c.flags), c.returned) << c.name;
    // Destroying menu also destroys the pop-up attached to it, so sub needs no call of its own.
    DestroyMenu(menu);
}

TEST(MenuItems, RemovingAPopUpKeepsItAndDeletingDestroysIt) {
    const struct {
        // RemoveMenu detaches the pop-up and leaves it a valid menu. DeleteMenu destroys it.
        BOOL (*call)(HMENU, UINT, UINT);
        bool sub_survives;
    } cases[] = {
        {[](HMENU m, UINT i, UINT f) -> BOOL { return RemoveMenu(m, i, f); }, true},
        {[](HMENU m, UINT i, UINT f) -> BOOL { return DeleteMenu(m, i, f); }, false},
    };
    for (const auto& c : cases) {
        const HMENU bar = CreateMenu();
        const HMENU sub = CreatePopupMenu();
        AppendMenuA(sub, MF_STRING, 20, "Inner");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Sub");
        AppendMenuA(bar, MF_STRING, 30, "Plain");
        EXPECT_TRUE(IsMenu(bar));
        // Position 0 is the "Sub" pop-up. After the call, only "Plain" remains, at position 0.
        EXPECT_TRUE(c.call(bar, 0, MF_BYPOSITION));
        EXPECT_EQ(GetMenuItemCount(bar), 1);
        EXPECT_EQ(IsMenu(sub) != 0, c.sub_survives);
        // Removing command 30 empties the bar. The next two calls then fail, because neither that
        // command nor position 0 exists any longer.
        EXPECT_TRUE(c.call(bar, 30, MF_BYCOMMAND));
        EXPECT_EQ(GetMenuItemCount(bar), 0);
        EXPECT_FALSE(c.call(bar, 30, MF_BYCOMMAND)) << "already gone";
        EXPECT_FALSE(c.call(bar, 0, MF_BYPOSITION));
        DestroyMenu(bar);
        EXPECT_FALSE(IsMenu(bar));
        // Only after RemoveMenu is sub still alive, so only then does it need its own DestroyMenu.
        if (c.sub_survives) DestroyMenu(sub);
    }
    EXPECT_FALSE(IsMenu(nullptr));
    // Neither null nor a handle value that was never returned by a menu call counts as a menu.
    EXPECT_FALSE(IsMenu(reinterpret_cast<HMENU>(0x7777)));
}

TEST(MenuItems, MenuBarIsRedrawnOnRequest) {
    const HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_STRING, 1, "Game");
    // Here the bar is passed to make_top_window instead of being attached later with SetMenu.
    const HWND top = make_top_window(100, 100, 300, 200, bar);
    pump();
    EXPECT_TRUE(DrawMenuBar(top));
    // The error is cleared first, so the check that follows sees only the code DrawMenuBar sets.
    SetLastError(0);
    EXPECT_FALSE(DrawMenuBar(reinterpret_cast<HWND>(0x7777)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

} // namespace
} // namespace conformance
