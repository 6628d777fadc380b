// Internals of the Linux Win32 subset that the Win32 API alone cannot show: handle values,
// framebuffer geometry, the headless backend's waiting, paint order and the raw input queue.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "win32/linux/handle_table.h"
#include "win32/linux/menu_internal.h"
#include "win32/linux/window_internal.h"
#include "win32/test_support.h"
#include "win32/win32_api.h"

namespace {

// One entry per recorded message. It keeps the window, the message and wParam, but not lParam.
struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
};
// Shared by recording_procedure and every test. SetUp clears it, and tests clear it again just
// before the step they check.
std::vector<Seen> seen;

LRESULT CALLBACK recording_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Records only these five messages, in the order the procedure receives them. Everything else
    // goes unrecorded.
    if (message == WM_PAINT || message == WM_COMMAND || message == WM_LBUTTONDOWN ||
        message == WM_LBUTTONDBLCLK || message == WM_PARENTNOTIFY)
        seen.push_back({window, message, wParam});
    // Answers WM_CTLCOLORSTATIC by setting the DC's background to the colour (0x10, 0x20, 0x30)
    // and returning one brush of that colour. The brush is a function-local static, created on
    // first use and shared by every static control after that. The paint-order test reads this
    // colour back.
    if (message == WM_CTLCOLORSTATIC) {
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(0x10, 0x20, 0x30));
        static HBRUSH brush = CreateSolidBrush(RGB(0x10, 0x20, 0x30));
        return reinterpret_cast<LRESULT>(brush);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class Core : public ::testing::Test {
  protected:
    void SetUp() override {
        seen.clear();
        WNDCLASSEXA description{};
        description.cbSize = sizeof(description);
        // CS_DBLCLKS lets windows of this class receive WM_LBUTTONDBLCLK, which the double-click
        // test depends on. COLOR_BTNFACE + 1 as hbrBackground is Win32's way of naming a system
        // colour for erasing.
        description.style = CS_DBLCLKS;
        description.lpfnWndProc = recording_procedure;
        description.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        description.lpszClassName = "CoreTestWindow";
        // Every test runs SetUp, so this registration repeats, and its result is not checked.
        RegisterClassExA(&description);
        top = CreateWindowExA(0, "CoreTestWindow", "core", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                              50, 420, 475, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(top, nullptr);
    }
    HWND child(HWND parent, const char* class_name, int id, int x, int y, int width, int height,
               DWORD style) {
        // The control id travels in the HMENU argument, widened through intptr_t to pointer size.
        return CreateWindowExA(0, class_name, "", WS_CHILD | WS_VISIBLE | style, x, y, width,
                               height, parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                               nullptr, nullptr);
    }
    static void pump() {
        MSG message;
        // Dispatches every queued message and returns once the queue is empty. It never waits for
        // more, and it does not call TranslateMessage.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
    }
    HWND top = nullptr;
};

TEST(HandleTable, StaleAndInventedValuesAreRefused) {
    using subset::HandleKind;
    subset::HandleTable<int> table;
    std::vector<uint32_t> values;
    for (int i = 0; i < 100; ++i)
        values.push_back(table.insert(HandleKind::window, std::make_unique<int>(i)));
    for (uint32_t value : values) {
        // Every value lies between 0x10000 and 0x7FFFFFFF, so it is never a small number and it
        // fits a signed 32-bit integer.
        EXPECT_GT(value, 0xFFFFu) << "small numbers never name an object";
        EXPECT_LE(value, 0x7FFFFFFFu) << "values fit a signed 32-bit integer";
    }
    for (uint32_t value : values)
        ASSERT_NE(table.remove(value), nullptr);
    // Even after every slot has been reused many times, the old values stay refused.
    for (int round = 0; round < 50; ++round)
        for (int i = 0; i < 100; ++i)
            table.remove(table.insert(HandleKind::window, std::make_unique<int>(i)));
    // After 5000 inserts and removes, a single live entry holding 7 is left.
    uint32_t live = table.insert(HandleKind::window, std::make_unique<int>(7));
    for (uint32_t value : values)
        EXPECT_EQ(table.find(value), nullptr);
    // Among the invented values: one that names a slot beyond those in use, and one with the
    // live value's low bits and more above them.
    const uint32_t far_slot = live | (1u << (subset::handle_bits::slot_bits - 1));
    // 0, 1, 0x4000 and 0x7FFF lie below the 0x10000 floor. 0xFFFFFFFF needs more than 31 bits.
    // live + 1 changes live's low bits. None of them may name the entry.
    for (uint32_t invented : {0u, 1u, 0x4000u, 0x7FFFu, 0xFFFFFFFFu, live + 1, far_slot})
        EXPECT_EQ(table.find(invented), nullptr);
    // The pointer overload must refuse bit 31 being set above an otherwise live value, yet accept
    // the same value without that bit.
    const auto wide = reinterpret_cast<const void*>(uintptr_t{live} | (uintptr_t{1} << 31));
    EXPECT_EQ(table.find(wide), nullptr) << "a handle beyond 31 bits names nothing";
    ASSERT_NE(table.find(reinterpret_cast<const void*>(uintptr_t{live})), nullptr);
    ASSERT_NE(table.find(live), nullptr);
    EXPECT_EQ(*table.find(live), 7);
    EXPECT_EQ(table.find(live, HandleKind::menu), nullptr) << "a handle names one kind of object";
    // Clears the three-bit field at kind_shift and writes the brush kind there. The slot and the
    // rest of the value stay as they are, and the result must still name nothing.
    const uint32_t other_kind =
        (live & ~(7u << subset::handle_bits::kind_shift)) |
        (static_cast<uint32_t>(HandleKind::brush) << subset::handle_bits::kind_shift);
    EXPECT_EQ(table.find(other_kind), nullptr) << "the same slot and generation under another kind";
}

// A freed slot comes back only after the others freed before it, so a value that went stale
// a moment ago is not handed out again at once.
TEST(HandleTable, FreedSlotsAreReusedOldestFirst) {
    using subset::HandleKind;
    subset::HandleTable<int> table;
    std::vector<uint32_t> values;
    // More slots than reuse_after, all freed in the order they were inserted.
    const size_t count = subset::HandleTable<int>::reuse_after + 10;
    for (size_t i = 0; i < count; ++i)
        values.push_back(table.insert(HandleKind::font, std::make_unique<int>(0)));
    for (uint32_t value : values)
        table.remove(value);
    const uint32_t slot_mask = subset::handle_bits::slot_mask;
    const uint32_t next = table.insert(HandleKind::font, std::make_unique<int>(1));
    // The next insert takes the slot freed first, but its value differs from the old one, so the
    // value handed out first is still refused.
    EXPECT_EQ(next & slot_mask, values.front() & slot_mask) << "the oldest freed slot";
    EXPECT_NE(next, values.front()) << "under a new generation";
    for (size_t i = 1; i < values.size(); ++i)
        EXPECT_EQ(table.find(values[i]), nullptr);
}

// Every display key becomes its virtual-key code in WM_KEYDOWN and WM_KEYUP; a key with no
// code is dropped.
TEST_F(Core, DisplayKeysBecomeVirtualKeys) {
    struct KeyCase {
        uint32_t display_key;
        WPARAM virtual_key;
    };
    // Letters and digits keep their ASCII code as the virtual key. Every other display key maps to
    // a named VK_ constant.
    const KeyCase cases[] = {
        {'A', 'A'},
        {'Z', 'Z'},
        {'0', '0'},
        {'9', '9'},
        {key_backspace, VK_BACK},
        {key_tab, VK_TAB},
        {key_enter, VK_RETURN},
        {key_escape, VK_ESCAPE},
        {key_space, VK_SPACE},
        {key_page_up, VK_PRIOR},
        {key_page_down, VK_NEXT},
        {key_end, VK_END},
        {key_home, VK_HOME},
        {key_left, VK_LEFT},
        {key_up, VK_UP},
        {key_right, VK_RIGHT},
        {key_down, VK_DOWN},
        {key_insert, VK_INSERT},
        {key_delete, VK_DELETE},
        {key_pause, VK_PAUSE},
        {key_shift, VK_SHIFT},
        {key_control, VK_CONTROL},
        {key_alt, VK_MENU},
        {key_f1, VK_F1},
        {key_f2, VK_F2},
        {key_f3, VK_F3},
        {key_f4, VK_F4},
        {key_f5, VK_F5},
        {key_f6, VK_F6},
        {key_f7, VK_F7},
        {key_f8, VK_F8},
        {key_f9, VK_F9},
        {key_f10, VK_F10},
        {key_f11, VK_F11},
        {key_f12, VK_F12},
    };
    pump();
    SetFocus(top);
    // Reports a press and a release for top's display window. Nothing is dispatched here:
    // keys_seen reads the queue afterwards.
    const auto press = [&](uint32_t key) {
        for (InputKind kind : {InputKind::key_down, InputKind::key_up}) {
            DisplayEvent event;
            event.kind = kind;
            event.window = subset::display_window_of(top);
            event.key = static_cast<DisplayKey>(key);
            display_report(event);
        }
    };
    // Drains the whole queue without dispatching it, keeping only the four keyboard messages in
    // the order they were queued.
    const auto keys_seen = [] {
        std::vector<std::pair<UINT, WPARAM>> keys;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_KEYDOWN || message.message == WM_KEYUP ||
                message.message == WM_SYSKEYDOWN || message.message == WM_SYSKEYUP)
                keys.emplace_back(message.message, message.wParam);
        }
        return keys;
    };
    for (const KeyCase& c : cases) {
        press(c.display_key);
        const auto keys = keys_seen();
        // Alt (VK_MENU) and F10 arrive as WM_SYSKEYDOWN and WM_SYSKEYUP, as in Win32. Every other
        // key arrives as WM_KEYDOWN and WM_KEYUP.
        const bool system = c.virtual_key == VK_MENU || c.virtual_key == VK_F10;
        const std::vector<std::pair<UINT, WPARAM>> expected = {
            {system ? WM_SYSKEYDOWN : WM_KEYDOWN, c.virtual_key},
            {system ? WM_SYSKEYUP : WM_KEYUP, c.virtual_key}};
        EXPECT_EQ(keys, expected) << "display key " << c.display_key;
    }
    // Both unusable keys are pressed before a single drain, so one empty result covers the two of
    // them.
    press(key_none);
    press(0x1FF); // a number the display interface does not use
    EXPECT_TRUE(keys_seen().empty());
}

// An entry of the window's menu chosen by another way than the menu in the window (the page's
// accessible menu) reaches the window as the WM_COMMAND its own menu posts, after the input
// reported before it; only an enabled entry of that window's menu counts.
TEST_F(Core, MenuEntryChosenElsewhereIsTheWindowsCommandInTurn) {
    // The static with id 9 is used later to check that a menu command takes its turn after a click
    // reported before it.
    HWND cell = child(top, "static", 9, 10, 10, 20, 20, SS_NOTIFY);
    HMENU bar = CreateMenu();
    HMENU game = CreatePopupMenu();
    HMENU nested = CreatePopupMenu();
    // Ids 1 and 3 can be chosen. Id 2 is greyed, and the Nested item is a sub-menu with no command
    // id of its own.
    AppendMenuA(nested, MF_STRING, 3, "Deep");
    AppendMenuA(game, MF_STRING, 1, "Plain");
    AppendMenuA(game, MF_STRING | MF_GRAYED, 2, "Greyed");
    AppendMenuA(game, MF_POPUP, reinterpret_cast<UINT_PTR>(nested), "Nested");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(game), "Game");
    ASSERT_TRUE(SetMenu(top, bar));
    pump();
    const auto choose = [](HWND window, uint32_t command) {
        DisplayEvent event;
        event.kind = InputKind::menu_command;
        event.window = subset::display_window_of(window);
        event.command = command;
        display_report(event);
    };
    struct CommandCase {
        uint32_t command;
        bool arrives;
        const char* why;
    };
    // The nested sub-menu's handle, cut to 32 bits. It is the value a command would carry if it
    // named the sub-menu item itself.
    const uint32_t popup_as_command =
        static_cast<uint32_t>(reinterpret_cast<UINT_PTR>(nested) & 0xFFFFFFFFu);
    const CommandCase cases[] = {
        {1, true, "an entry of the menu"},
        {3, true, "an entry of a nested menu"},
        {2, false, "a greyed entry, which the menu cannot choose"},
        {99, false, "no entry of the menu"},
        {popup_as_command, false, "a sub-menu, not an entry"},
    };
    for (const CommandCase& c : cases) {
        seen.clear();
        choose(top, c.command);
        pump();
        std::vector<WPARAM> commands;
        for (const Seen& record : seen)
            if (record.window == top && record.message == WM_COMMAND)
                commands.push_back(record.wParam);
        // An entry that arrives gives exactly one WM_COMMAND, with the id in the low word and 0 in
        // the high word, the way a menu sends it.
        EXPECT_EQ(commands,
                  c.arrives ? std::vector<WPARAM>{MAKEWPARAM(c.command, 0)} : std::vector<WPARAM>{})
            << c.why;
    }

    // Behind a click reported before it.
    seen.clear();
    // The click is reported before the menu command. The static's STN_CLICKED to top must
    // therefore come before WM_COMMAND 1.
    test_support::click(cell, 5, 5);
    choose(top, 1);
    pump();
    std::vector<std::pair<HWND, WPARAM>> commands;
    for (const Seen& record : seen)
        if (record.message == WM_COMMAND) commands.emplace_back(record.window, record.wParam);
    EXPECT_EQ(commands, (std::vector<std::pair<HWND, WPARAM>>{{top, MAKEWPARAM(9, STN_CLICKED)},
                                                              {top, MAKEWPARAM(1, 0)}}));

    // A window without a menu, or one destroyed before its turn, gets nothing.
    HWND bare = CreateWindowExA(0, "CoreTestWindow", "bare", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                200, 200, nullptr, nullptr, nullptr, nullptr);
    seen.clear();
    choose(bare, 1);
    pump();
    choose(bare, 1);
    DestroyWindow(bare);
    pump();
    for (const Seen& record : seen)
        EXPECT_NE(record.message, static_cast<UINT>(WM_COMMAND));
}

// A person moving or resizing the window through the window manager, as the display backend
// reports it: the outer rectangle follows, its frame staying as it was.
TEST_F(Core, TakesOnAPlaceOrSizeThePersonGaveTheWindow) {
    RECT outer;
    ASSERT_TRUE(GetWindowRect(top, &outer));
    Framebuffer* framebuffer = subset::framebuffer_of(top);
    ASSERT_NE(framebuffer, nullptr);
    // The frame's extra width and height beyond the framebuffer, kept to predict the outer size
    // after the resize.
    const int frame_width = (outer.right - outer.left) - framebuffer->width;
    const int frame_height = (outer.bottom - outer.top) - framebuffer->height;
    const POINT origin = subset::framebuffer_origin_on_screen(top);

    DisplayEvent resized;
    resized.kind = InputKind::window_resized;
    resized.window = subset::display_window_of(top);
    // The point stays at the current framebuffer origin, so only the size changes.
    resized.point = DisplayPoint{origin.x, origin.y};
    resized.size = DisplaySize{320, 240};
    display_report(resized);
    RECT after;
    ASSERT_TRUE(GetWindowRect(top, &after));
    EXPECT_EQ(after.left, outer.left) << "the place stays";
    EXPECT_EQ(after.top, outer.top);
    // The new outer size is the reported size plus the frame, for example 320 + frame_width wide.
    EXPECT_EQ(after.right - after.left, 320 + frame_width);
    EXPECT_EQ(after.bottom - after.top, 240 + frame_height);
    EXPECT_EQ(framebuffer->width, 320);

    // Copies the resize event and changes only its kind and point. Moving by (30, 20) must shift
    // the outer rectangle by the same amounts.
    DisplayEvent moved = resized;
    moved.kind = InputKind::window_moved;
    moved.point = DisplayPoint{origin.x + 30, origin.y + 20};
    display_report(moved);
    ASSERT_TRUE(GetWindowRect(top, &outer));
    EXPECT_EQ(outer.left, after.left + 30);
    EXPECT_EQ(outer.top, after.top + 20);
    EXPECT_EQ(outer.right - outer.left, after.right - after.left) << "the size stays";
}

// A person shrinks a window with a menu below its minimum tracking size, which is smaller than
// its frame, then gives it its size back: the outer rectangle, the client area and the
// framebuffer come back whole, the amount held back at the minimum not lost.
TEST_F(Core, ARestoreAfterAResizeBelowTheMinimumGivesTheWholeSizeBack) {
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_STRING, 1, "Game");
    ASSERT_TRUE(SetMenu(top, bar));
    RECT outer;
    RECT client;
    ASSERT_TRUE(GetWindowRect(top, &outer));
    ASSERT_TRUE(GetClientRect(top, &client));
    Framebuffer* framebuffer = subset::framebuffer_of(top);
    ASSERT_NE(framebuffer, nullptr);
    // The framebuffer's size with the menu in place, which the restore must reach again.
    const int width = framebuffer->width;
    const int height = framebuffer->height;

    DisplayEvent resized;
    resized.kind = InputKind::window_resized;
    resized.window = subset::display_window_of(top);
    const POINT origin = subset::framebuffer_origin_on_screen(top);
    resized.point = DisplayPoint{origin.x, origin.y};
    // 1 x 1 lies below the minimum tracking size, so the window stops at the minimum. The second
    // report asks for the original size again.
    for (const DisplaySize size : {DisplaySize{1, 1}, DisplaySize{width, height}}) {
        resized.size = size;
        display_report(resized);
    }
    RECT outer_after;
    RECT client_after;
    ASSERT_TRUE(GetWindowRect(top, &outer_after));
    ASSERT_TRUE(GetClientRect(top, &client_after));
    EXPECT_EQ(framebuffer->width, width);
    EXPECT_EQ(framebuffer->height, height);
    EXPECT_EQ(client_after.right, client.right);
    EXPECT_EQ(client_after.bottom, client.bottom);
    EXPECT_EQ(outer_after.right - outer_after.left, outer.right - outer.left);
    EXPECT_EQ(outer_after.bottom - outer_after.top, outer.bottom - outer.top);
}

TEST_F(Core, FramebufferHoldsMenuBarAndClientArea) {
    RECT client;
    GetClientRect(top, &client);
    Framebuffer* framebuffer = subset::framebuffer_of(top);
    ASSERT_NE(framebuffer, nullptr);
    // Without a menu the framebuffer matches the client area exactly.
    EXPECT_EQ(framebuffer->width, client.right);
    EXPECT_EQ(framebuffer->height, client.bottom);
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_STRING, 1, "Game");
    ASSERT_TRUE(SetMenu(top, bar));
    GetClientRect(top, &client);
    RECT menu = subset::menu_bar_rect(top);
    EXPECT_EQ(menu.bottom - menu.top, menu_bar_height);
    // With a menu the framebuffer also holds the bar above the client area, so its height is the
    // client height plus menu.bottom.
    EXPECT_EQ(framebuffer->height, client.bottom + menu.bottom);
    // The client area starts below the bar, on screen and in the framebuffer.
    POINT origin{0, 0};
    ClientToScreen(top, &origin);
    // The client origin, mapped into the framebuffer, lies just below the bar.
    EXPECT_EQ(subset::screen_to_framebuffer(top, origin).y, menu.bottom);
    HWND inner = child(top, "CoreTestWindow", 1, 30, 40, 100, 100, 0);
    HWND cell = child(inner, "static", 2, 5, 6, 20, 20, SS_NOTIFY);
    RECT placed = subset::client_rect_in_framebuffer(cell);
    // inner's offset plus cell's offset: 30 + 5 = 35 across and 40 + 6 = 46 down, below the bar.
    EXPECT_EQ(placed.left, 35);
    EXPECT_EQ(placed.top, menu.bottom + 46);
    EXPECT_EQ(placed.right - placed.left, 20);
}

TEST_F(Core, ParentsPaintBeforeTheirChildrenAndChildrenStayOnTop) {
    HWND inner = child(top, "CoreTestWindow", 1, 0, 0, 200, 200, 0);
    HWND cell = child(inner, "static", 2, 10, 10, 20, 20, SS_NOTIFY);
    pump();
    seen.clear();
    // Invalidates top with erasing. The static cell paints through its own class procedure, so
    // only top and inner can appear in seen.
    InvalidateRect(top, nullptr, TRUE);
    pump();
    std::vector<HWND> painted;
    for (const Seen& record : seen)
        if (record.message == WM_PAINT) painted.push_back(record.window);
    EXPECT_EQ(painted, (std::vector<HWND>{top, inner}));
    // The parents' erasing did not leave its colour over the cell, which painted afterwards.
    EXPECT_EQ(test_support::read_pixel(cell, 0, 0), RGB(0x10, 0x20, 0x30));
    // inner's class background, COLOR_BTNFACE + 1, gives the button face colour. The cell shows
    // the WM_CTLCOLORSTATIC colour.
    EXPECT_EQ(test_support::read_pixel(inner, 0, 0), GetSysColor(COLOR_BTNFACE));
}

TEST_F(Core, ClickOnNestedStaticTellsEveryAncestorThenCommandsItsParent) {
    HWND inner = child(top, "CoreTestWindow", 1, 50, 50, 200, 200, 0);
    HWND cell = child(inner, "static", 9, 10, 10, 20, 20, SS_NOTIFY);
    pump();
    seen.clear();
    test_support::click(cell, 5, 5);
    pump();
    // The cell's WM_LBUTTONDOWN goes to the static's own procedure and is not recorded. That
    // leaves a notice to each ancestor, nearest first, then the command to the direct parent.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].window, inner);
    EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_PARENTNOTIFY));
    EXPECT_EQ(seen[1].window, top);
    EXPECT_EQ(seen[1].message, static_cast<UINT>(WM_PARENTNOTIFY));
    EXPECT_EQ(seen[2].window, inner);
    EXPECT_EQ(seen[2].message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(seen[2].wParam, MAKEWPARAM(9, STN_CLICKED));
}

TEST_F(Core, DisabledAndHiddenChildrenLetClicksThrough) {
    // The disabled child covers x 0 to 50 and the hidden one x 60 to 110, so the clicks at x 10
    // and x 70 fall on them.
    HWND disabled = child(top, "CoreTestWindow", 1, 0, 0, 50, 50, WS_DISABLED);
    HWND hidden = child(top, "CoreTestWindow", 2, 60, 0, 50, 50, 0);
    ShowWindow(hidden, SW_HIDE);
    pump();
    struct Case {
        HWND over;
        int x;
    } cases[] = {{disabled, 10}, {hidden, 70}};
    for (const Case& c : cases) {
        seen.clear();
        test_support::click(top, c.x, 10);
        pump();
        ASSERT_FALSE(seen.empty());
        // The press is recorded by top itself and comes first, so neither child took it.
        EXPECT_EQ(seen.front().window, top);
        EXPECT_EQ(seen.front().message, static_cast<UINT>(WM_LBUTTONDOWN));
    }
}

TEST_F(Core, PressesTakenFromTheRawQueueBreakADoubleClick) {
    test_support::click(top, 100, 100);
    pump();
    // A press the menu session takes comes between this one and the next.
    test_support::click(top, 100, 100);
    // Drains the raw queue directly, so the second click never becomes a window message.
    InputEvent event;
    while (subset::take_input_event(&event, subset::InputWait::no_wait)) {
    }
    seen.clear();
    test_support::click(top, 100, 100);
    pump();
    ASSERT_FALSE(seen.empty());
    // The third press is in the same place and within the double-click time, yet it must arrive as
    // WM_LBUTTONDOWN, not WM_LBUTTONDBLCLK. The press taken in between breaks the pair.
    EXPECT_EQ(seen.front().message, static_cast<UINT>(WM_LBUTTONDOWN));
}

TEST_F(Core, HeadlessWaitRunsTheIdleHandlerAndNeverHangs) {
    pump();
    int idle_calls = 0;
    test_support::set_idle_handler([&] { ++idle_calls; });
    // With nothing queued, the headless wait calls the idle handler exactly once and returns TRUE.
    EXPECT_TRUE(WaitMessage());
    EXPECT_EQ(idle_calls, 1);
    MSG message;
    // Nothing can arrive, so GetMessageA returns FALSE with WM_QUIT filled in rather than
    // blocking.
    EXPECT_FALSE(GetMessageA(&message, nullptr, 0, 0)) << "nothing can come: GetMessageA gives up";
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    // Input injected by the handler is what the wait returns for.
    test_support::set_idle_handler([&] {
        ++idle_calls;
        test_support::click(top, 30, 30);
    });
    seen.clear();
    EXPECT_TRUE(WaitMessage());
    pump();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().message, static_cast<UINT>(WM_LBUTTONDOWN));
    // An empty handler removes idle injection. A blocking take must then return false instead of
    // hanging.
    test_support::set_idle_handler({});
    InputEvent event;
    EXPECT_FALSE(subset::take_input_event(&event, subset::InputWait::block));
}

TEST_F(Core, DestroyedWindowsLeaveNoQueuedMessagesOrInput) {
    HWND cell = child(top, "static", 1, 0, 0, 20, 20, SS_NOTIFY);
    // Both a posted message and a reported click are aimed at the child before its parent is
    // destroyed.
    PostMessageA(cell, WM_USER, 0, 0);
    test_support::click(cell, 5, 5);
    DestroyWindow(top);
    MSG message;
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(subset::framebuffer_of(top), nullptr);
}

} // namespace

namespace {

// Windows whose procedures misbehave in ways a program may: destroying the parent from a
// child's WM_DESTROY, posting a timer message nobody registered.
int destroy_messages = 0;
// The parent that the next WM_DESTROY will destroy. The procedure resets it before calling
// DestroyWindow, so a WM_DESTROY that arrives during that call does not start a second
// destruction.
HWND parent_to_destroy = nullptr;

LRESULT CALLBACK parent_destroying_procedure(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    if (message == WM_DESTROY) {
        ++destroy_messages;
        if (parent_to_destroy) {
            HWND parent = parent_to_destroy;
            parent_to_destroy = nullptr;
            DestroyWindow(parent);
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Counts WM_TIMER messages that reach timer_counting_procedure.
int timer_messages = 0;
LRESULT CALLBACK timer_counting_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) ++timer_messages;
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND window_of_class(const char* class_name, WNDPROC procedure, HWND parent, DWORD style, int x,
                     int y, int width, int height) {
    // Registers the class on every call, with only the procedure and the name set. The window is
    // created with no id.
    WNDCLASSEXA description{};
    description.cbSize = sizeof(description);
    description.lpfnWndProc = procedure;
    description.lpszClassName = class_name;
    RegisterClassExA(&description);
    return CreateWindowExA(0, class_name, "", style, x, y, width, height, parent, nullptr, nullptr,
                           nullptr);
}

} // namespace

// victim is a sibling of the destroyer. Destroying top from inside the destroyer's WM_DESTROY must
// end all three windows, and the destroyer must hear WM_DESTROY only once, even though top's
// destruction reaches it again.
TEST_F(Core, ChildThatDestroysItsParentGetsWmDestroyOnce) {
    destroy_messages = 0;
    HWND victim = child(top, "Static", 1, 0, 0, 10, 10, 0);
    HWND destroyer = window_of_class("ParentDestroyer", parent_destroying_procedure, top,
                                     WS_CHILD | WS_VISIBLE, 20, 20, 10, 10);
    ASSERT_NE(destroyer, nullptr);
    parent_to_destroy = top;
    EXPECT_TRUE(DestroyWindow(destroyer));
    EXPECT_EQ(destroy_messages, 1);
    EXPECT_FALSE(IsWindow(destroyer));
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(victim));
}

TEST_F(Core, PostedTimerMessageCallsNothingAndReachesTheWindow) {
    timer_messages = 0;
    HWND window =
        window_of_class("TimerCounter", timer_counting_procedure, nullptr, WS_POPUP, 0, 0, 50, 50);
    ASSERT_NE(window, nullptr);
    // Dispatching must deliver the message to the procedure exactly once, without using 0x1234 as
    // anything to call.
    PostMessageA(window, WM_TIMER, 1, 0x1234); // an lParam that names no timer procedure
    pump();
    EXPECT_EQ(timer_messages, 1);
}

TEST_F(Core, HugePositionsAndSizesAreClampedNotOverflowed) {
    // 0x7FFFFFF0 + 100 is already beyond INT32_MAX. The third request also pairs a far negative
    // position with the largest width and height.
    const struct {
        int x, y, width, height;
    } requests[] = {
        {0x7FFFFFF0, 0x7FFFFFF0, 100, 100},
        {0, 0, 100000, 100000},
        {-0x7FFFFFF0, 5, 0x7FFFFFFF, 0x7FFFFFFF},
    };
    for (const auto& r : requests) {
        HWND window = CreateWindowExA(0, "CoreTestWindow", "", WS_POPUP | WS_VISIBLE, r.x, r.y,
                                      r.width, r.height, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        RECT rect{};
        ASSERT_TRUE(GetWindowRect(window, &rect));
        // The width is checked after creation and the height after the same request goes through
        // MoveWindow. Both are held at 32767 or less.
        EXPECT_LE(rect.right - rect.left, 32767);
        EXPECT_GE(rect.right, rect.left);
        EXPECT_TRUE(MoveWindow(window, r.x, r.y, r.width, r.height, TRUE));
        ASSERT_TRUE(GetWindowRect(window, &rect));
        EXPECT_LE(rect.bottom - rect.top, 32767);
        pump();
        EXPECT_TRUE(DestroyWindow(window));
    }
}

TEST_F(Core, DeviceContextOfADestroyedWindowDrawsNothing) {
    HWND cell = child(top, "Static", 1, 0, 0, 20, 20, 0);
    // Both contexts are taken while the windows exist. They are still used after DestroyWindow,
    // and must fail without drawing.
    HDC of_child = GetDC(cell);
    HDC of_top = GetDC(top);
    ASSERT_NE(of_child, nullptr);
    ASSERT_NE(of_top, nullptr);
    ASSERT_TRUE(DestroyWindow(top)); // frees the framebuffer both contexts drew into
    RECT area{0, 0, 10, 10};
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    // FillRect and DrawTextA return 0 and TextOutA returns FALSE.
    EXPECT_EQ(FillRect(of_child, &area, brush), 0);
    EXPECT_EQ(DrawTextA(of_top, "X", 1, &area, DT_CENTER), 0);
    EXPECT_FALSE(TextOutA(of_top, 0, 0, "X", 1));
    DeleteObject(brush);
    // ReleaseDC is still called on the dead windows, so releasing after destruction must also be
    // tolerated.
    ReleaseDC(cell, of_child);
    ReleaseDC(top, of_top);
}
