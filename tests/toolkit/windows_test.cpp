// Top-level windows (their classes, centring, moving and sizing) and menus on them.
#include "tests/toolkit/toolkit_fixture.h"
#include "tests/toolkit/toolkit_state.h"

#include <cctype>
#include <ctime>

namespace {

using namespace toolkit_test;

constexpr uint32_t game_style = WS_VISIBLE | WS_OVERLAPPEDWINDOW;

// If the lookup fails, the buffer stays zeroed, which gives an empty name.
std::string class_of(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// "CLASSCLASS_" + "hh:mm:ss" + the counter.
void expect_class_name(const std::string& name, int32_t counter) {
    // 11 characters of prefix plus 8 of time make 19, and the rest is the counter, as in
    // "CLASSCLASS_09:05:07" followed by "12".
    ASSERT_GE(name.size(), 19u) << name;
    EXPECT_EQ(name.substr(0, 11), "CLASSCLASS_");
    const std::string time = name.substr(11, 8);
    // Positions 2 and 5 hold the colons, and the rest must be digits.
    for (size_t at : {0u, 1u, 3u, 4u, 6u, 7u}) {
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(time[at]))) << name;
    }
    EXPECT_EQ(time[2], ':');
    EXPECT_EQ(time[5], ':');
    EXPECT_EQ(name.substr(19), std::to_string(counter));
}

TEST(TopWindows, EachWindowHasAClassOfItsOwnAndBecomesCurrent) {
    EXPECT_EQ(gadget_list, nullptr) << "no registry before the first window";
    HWND first = open_top_window("One", 10, 10, 420, 475, game_style, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(current_window(), first);
    HWND second = open_top_window("Two", 20, 20, 220, 275, game_style, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(current_window(), second);
    expect_class_name(class_of(first), 1);
    expect_class_name(class_of(second), 2);
    // class_list keeps each class name as a text record, keyed by the window's counter.
    EXPECT_EQ(registry_find(class_list, 1)->text, class_of(first));
    EXPECT_EQ(registry_find(class_list, 2)->text, class_of(second));
    // The class and window styles are compared with fixed values, the window style only on the
    // masked bits.
    EXPECT_EQ(GetClassLongPtrA(first, GCLP_HBRBACKGROUND),
              static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
    EXPECT_EQ(GetClassLongA(first, GCL_STYLE), 0x23u);
    EXPECT_EQ(GetWindowLongA(first, GWL_STYLE) & 0x10CF0000, 0x10CF0000);
    char title[16] = {};
    GetWindowTextA(first, title, sizeof title);
    EXPECT_STREQ(title, "One");
    RECT outer = {};
    // GetWindowRect gives the outer rectangle, so the size passed to open_top_window is expected
    // to be the whole window's.
    GetWindowRect(second, &outer);
    EXPECT_EQ(outer.left, 20);
    EXPECT_EQ(outer.right - outer.left, 220);
    EXPECT_EQ(outer.bottom - outer.top, 275);
}

TEST(TopWindows, HundredthWindowsClassEndsInHundred) {
    HWND last = nullptr;
    // Names are checked at 10 and 100, where the counter gains a digit, and every call is counted.
    for (int count = 1; count <= 100; ++count) {
        last = open_top_window("Many", 0, 0, 100, 100, WS_OVERLAPPEDWINDOW, 0);
        ASSERT_NE(last, nullptr) << count;
        if (count == 10) expect_class_name(class_of(last), 10);
    }
    expect_class_name(class_of(last), 100);
    EXPECT_EQ(top_windows_opened(), 100);
}

// A second the test chooses for the class names' time of day, so that it knows the next name.
std::time_t chosen_second() {
    return 1700000000;
}

// "hh:mm:ss" of `second` in local time.
std::string local_time_of_day(std::time_t second) {
    std::tm local = {};
#ifdef _WIN32
    // The two platform functions take their arguments in opposite order.
    localtime_s(&local, &second);
#else
    localtime_r(&second, &local);
#endif
    char text[16] = {};
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// A class of the name the next window would get already exists: the registration fails,
// the failure line goes to standard output, and the counter still moves on.
TEST(TopWindows, FailedRegistrationIsReportedAndCounted) {
    // The clock must be set before the first window so that its name, and the next one's, can be
    // predicted.
    set_class_name_clock(chosen_second);
    const std::string time = local_time_of_day(chosen_second());
    HWND first = open_top_window("One", 0, 0, 100, 100, WS_OVERLAPPEDWINDOW, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(class_of(first), "CLASSCLASS_" + time + "1");
    // Registering the name the second window would get makes the toolkit's own registration fail
    // with ERROR_CLASS_ALREADY_EXISTS.
    const std::string taken_name = "CLASSCLASS_" + time + "2";
    WNDCLASSEXA taken = {};
    taken.cbSize = sizeof taken;
    taken.lpfnWndProc = DefWindowProcA;
    taken.hInstance = GetModuleHandleA(nullptr);
    taken.lpszClassName = taken_name.c_str();
    ASSERT_NE(RegisterClassExA(&taken), 0);
    // Standard output is captured only around the failing call.
    testing::internal::CaptureStdout();
    EXPECT_EQ(open_top_window("Two", 0, 0, 100, 100, WS_OVERLAPPEDWINDOW, 0), nullptr);
    const std::string output = testing::internal::GetCapturedStdout();
    const std::string line =
        "RegisterClassEx() failed, error: " + std::to_string(ERROR_CLASS_ALREADY_EXISTS);
#ifdef _WIN32
    // Read back through a text-mode file, the carriage return may be folded away.
    EXPECT_TRUE(output == line + "\r\n" || output == line + "\n") << output;
#else
    // Elsewhere, the line must end in exactly a carriage return and a line feed.
    EXPECT_EQ(output, line + "\r\n");
#endif
    // A failed registration keeps the earlier current window and keeps the taken name in
    // class_list as record 2, and the next window still gets counter 3.
    EXPECT_EQ(current_window(), first);
    EXPECT_EQ(class_list->node_count, 2u) << "the failed name stays in the list";
    EXPECT_EQ(registry_find(class_list, 2)->text, taken_name);
    HWND third = open_top_window("Three", 0, 0, 100, 100, WS_OVERLAPPEDWINDOW, 0);
    ASSERT_NE(third, nullptr);
    expect_class_name(class_of(third), 3);
    EXPECT_EQ(class_of(third), "CLASSCLASS_" + time + "3");
}

TEST(TopWindows, FailedCreationLeavesNoCurrentWindow) {
    open_top_window("One", 0, 0, 100, 100, WS_OVERLAPPEDWINDOW, 0);
    // A child style with no parent makes window creation fail; unlike a failed registration, this
    // clears the current window, and then a text gadget can't be created.
    EXPECT_EQ(open_top_window("Child", 0, 0, 100, 100, WS_CHILD, 0), nullptr);
    EXPECT_EQ(current_window(), nullptr);
    EXPECT_EQ(create_text_gadget(1, 0, 0, 20, 20, "", SS_NOTIFY), nullptr);
}

TEST(TopWindows, CentringHalvesEachValueOnItsOwn) {
    const int screen_width = GetSystemMetrics(SM_CXSCREEN);
    const int screen_height = GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        int width, height, x, y;
    };
    std::vector<Case> cases;
    // Each coordinate is half the screen minus half the window, with each half truncated: 960 -
    // 421/2 = 960 - 210 = 750, where halving the difference would give 749, and 540 - 475/2 = 303.
    if (screen_width == 1920 && screen_height == 1080) {
        cases = {{420, 475, 750, 303}, {421, 475, 750, 303}, {220, 275, 850, 403}};
    } else if (screen_width == 1024 && screen_height == 768) {
        cases = {{420, 475, 302, 147}, {421, 475, 302, 147}, {221, 275, 402, 247}};
    } else {
        // Expected positions are known only for these two screen sizes, so other sizes skip the
        // test.
        GTEST_SKIP() << "no expected positions for a screen of " << screen_width << " x "
                     << screen_height;
    }
    for (const Case& c : cases) {
        HWND window = open_top_window("Centre", 10, 10, c.width, c.height, game_style, 0);
        EXPECT_NE(centre_on_screen(window), 0);
        RECT outer = {};
        GetWindowRect(window, &outer);
        EXPECT_EQ(outer.left, c.x) << c.width;
        EXPECT_EQ(outer.top, c.y) << c.height;
        EXPECT_EQ(outer.right - outer.left, c.width);
    }
}

TEST(TopWindows, KeepValueKeepsEachCoordinateOnItsOwn) {
    HWND window = open_top_window("Move", 100, 120, 420, 475, game_style, 0);
    // From 100,120 at 420x475, the first case keeps the position and sets 220x275, giving right
    // 320 and bottom 395; the last keeps x and the height, so y 60 and width 300 give 400 and 335.
    const struct {
        int32_t x, y, width, height;
        RECT expected;
    } cases[] = {
        {keep_value, keep_value, 220, 275, {100, 120, 320, 395}},
        {keep_value, 50, keep_value, keep_value, {100, 50, 320, 325}},
        {keep_value, keep_value, keep_value, keep_value, {100, 50, 320, 325}},
        {keep_value, 60, 300, keep_value, {100, 60, 400, 335}},
    };
    for (const auto& c : cases) {
        // The cases run in order, each starting where the one before left the window.
        EXPECT_NE(move_and_size_window(window, c.x, c.y, c.width, c.height), 0);
        RECT outer = {};
        GetWindowRect(window, &outer);
        EXPECT_EQ(outer.left, c.expected.left) << c.x;
        EXPECT_EQ(outer.top, c.expected.top) << c.y;
        EXPECT_EQ(outer.right, c.expected.right) << c.width;
        EXPECT_EQ(outer.bottom, c.expected.bottom) << c.height;
    }
    // Values next to the keep value are positions like any other.
    move_and_size_window(window, 999998, 1000000, keep_value, keep_value);
    RECT outer = {};
    GetWindowRect(window, &outer);
    // Only a move away from the last position is checked, not where the window lands.
    EXPECT_NE(outer.left, 100);
    EXPECT_NE(outer.top, 60);
}

TEST(TopWindows, NoWindowCannotBeMoved) {
    HWND window = open_top_window("Gone", 0, 0, 100, 100, WS_OVERLAPPEDWINDOW, 0);
    DestroyWindow(window);
    // A destroyed handle and a null one both report failure with 0.
    EXPECT_EQ(centre_on_screen(window), 0);
    EXPECT_EQ(move_and_size_window(window, keep_value, 5, keep_value, keep_value), 0);
    EXPECT_EQ(centre_on_screen(nullptr), 0);
}

using Menus = ToolkitWindow;

TEST_F(Menus, ItemsAppearInTheOrderAdded) {
    HMENU bar = make_menu_bar();
    // The bar is attached only when its first heading is added, and it is expected to be
    // registered under its key with the window as its handle.
    EXPECT_EQ(GetMenu(window), nullptr) << "not shown before its first heading";
    EXPECT_EQ(gadget_handle(key_of(bar)), window);
    HMENU game = add_menu_heading(bar, "New Game");
    EXPECT_EQ(GetMenu(window), bar);
    HMENU small = add_nested_menu(game, "10x10");
    HMENU large = add_nested_menu(game, "20x20");
    // Entries accept both std::string and C-string text.
    append_menu_entry(1, small, std::string("The average opponent"), MF_STRING);
    append_menu_entry(2, small, "The strong opponent", MF_STRING);
    append_menu_entry(3, large, std::string("The average opponent"), MF_STRING);
    HMENU help = add_menu_heading(bar, "Help");

    EXPECT_EQ(GetMenuItemCount(bar), 2);
    EXPECT_EQ(GetSubMenu(bar, 0), game);
    EXPECT_EQ(GetSubMenu(bar, 1), help);
    EXPECT_EQ(GetSubMenu(game, 0), small);
    EXPECT_EQ(GetSubMenu(game, 1), large);
    // Entry numbers become the items' menu identifiers; position 1 of "10x10" is the second entry
    // added.
    EXPECT_EQ(GetMenuItemID(small, 0), 1u);
    EXPECT_EQ(GetMenuItemID(small, 1), 2u);
    EXPECT_EQ(GetMenuItemID(large, 0), 3u);
    char text[64] = {};
    GetMenuStringA(bar, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "New Game");
    GetMenuStringA(small, 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "The strong opponent");
}

// An entry chosen with the mouse, through its heading and sub-menu, is a menu event with its
// identifier, even while a gadget has the same number.
TEST_F(Menus, EntryChosenByClicksIsAMenuEvent) {
    // Gadget 3 shares its number with entry 3, so the event must be told apart as a menu event.
    create_text_gadget(3, 2, 8, 20, 20, "", SS_CENTER | SS_NOTIFY);
    HMENU bar = make_menu_bar();
    HMENU game = add_menu_heading(bar, "New Game");
    HMENU small = add_nested_menu(game, "10x10");
    HMENU large = add_nested_menu(game, "20x20");
    append_menu_entry(1, small, "The average opponent", MF_STRING);
    append_menu_entry(2, small, "The strong opponent", MF_STRING);
    append_menu_entry(3, large, "The average opponent", MF_STRING);
    append_menu_entry(4, large, "The strong opponent", MF_STRING);
    UpdateWindow(window);
    drain_events();

    // Each click goes in as soon as its item has a place on the screen: a drop-down may be
    // laid out only once it is open, while the menu waits for input.
    const struct {
        HMENU menu;
        uint32_t position;
    } path[] = {{bar, 0}, {game, 1}, {large, 0}};
    size_t clicked = 0;
    // Clicks each item that already has a place on the screen, in path order, and stops at the
    // first that has none yet; clicked carries over between calls.
    auto click_known = [&] {
        POINT centre = {};
        while (clicked < std::size(path) &&
               test_support::menu_item_centre(window, path[clicked].menu, path[clicked].position,
                                              &centre)) {
            test_support::click_screen(centre.x, centre.y);
            ++clicked;
        }
    };
    // The handler retries the clicks while the menu waits for input, and the direct call clicks
    // whatever is laid out already.
    test_support::set_idle_handler(click_known);
    click_known();
    int32_t event = 0;
    // Waits at most 200 times for the menu event, discarding any other events.
    for (int wait = 0; wait < 200 && event != menu_event; ++wait)
        event = wait_for_event();
    // Removing the handler keeps later waits from clicking.
    test_support::set_idle_handler({});
    EXPECT_EQ(clicked, std::size(path));
    ASSERT_EQ(event, menu_event);
    // Entry 3 is the first entry of "20x20", at the end of the path.
    EXPECT_EQ(event_item(), 3);
    EXPECT_EQ(event_source_window(), window);
}

} // namespace
