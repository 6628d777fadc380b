// The menu session fed with scripted input: the messages it sends, the command it posts,
// cancelling, and the pixels it leaves behind.
#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "win32/linux/menu_internal.h"
#include "win32/linux/menu_layout.h"
#include "win32/linux/menu_session.h"

namespace {

// One call the session made on its host: posted is true for host.post and false for host.send. The
// defaulted equality lets EXPECT_EQ compare whole logs, field by field and in order.
struct Record {
    bool posted;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    friend bool operator==(const Record&, const Record&) = default;
};

// Used only by PrintTo, so that failing comparisons show the menu messages by name; any other
// message number is printed in decimal.
std::string name_of(UINT message) {
    switch (message) {
    case WM_ENTERMENULOOP:
        return "WM_ENTERMENULOOP";
    case WM_EXITMENULOOP:
        return "WM_EXITMENULOOP";
    case WM_INITMENU:
        return "WM_INITMENU";
    case WM_INITMENUPOPUP:
        return "WM_INITMENUPOPUP";
    case WM_UNINITMENUPOPUP:
        return "WM_UNINITMENUPOPUP";
    case WM_MENUSELECT:
        return "WM_MENUSELECT";
    case WM_COMMAND:
        return "WM_COMMAND";
    default:
        return std::to_string(message);
    }
}

// gtest finds this overload by argument-dependent lookup and uses it to print Records in failure
// messages, with wparam and lparam in hex.
void PrintTo(const Record& record, std::ostream* out) {
    *out << (record.posted ? "posted " : "sent ") << name_of(record.message) << std::hex << " w=0x"
         << record.wparam << " l=0x" << record.lparam;
}

// The flags expected in WM_MENUSELECT's high word when the mouse highlights an item that opens a
// sub-menu; entry_select is the same without MF_POPUP, for a plain entry.
constexpr UINT popup_select = MF_POPUP | MF_HILITE | MF_MOUSESELECT;
constexpr UINT entry_select = MF_HILITE | MF_MOUSESELECT;

// The game's menu on a framebuffer of the small board's window, driven by a script of events.
class MenuSession : public ::testing::Test {
  public:
    // Builds bar, then "New Game", then two board pop-ups with two entries each. The identifiers 2
    // * board + 1 and 2 * board + 2 give 1 and 2 in boards[0] and 3 and 4 in boards[1], so the
    // strong opponent of the second board is command 4.
    void SetUp() override {
        bar = CreateMenu();
        new_game = CreatePopupMenu();
        for (int board = 0; board < 2; ++board) {
            boards[board] = CreatePopupMenu();
            AppendMenuA(boards[board], MF_STRING, static_cast<UINT_PTR>(2 * board + 1),
                        "The average opponent");
            AppendMenuA(boards[board], MF_STRING, static_cast<UINT_PTR>(2 * board + 2),
                        "The strong opponent");
        }
        AppendMenuA(new_game, MF_POPUP, reinterpret_cast<UINT_PTR>(boards[0]),
                    "10\xD1\x85"
                    "10");
        AppendMenuA(new_game, MF_POPUP, reinterpret_cast<UINT_PTR>(boards[1]),
                    "20\xD1\x85"
                    "20");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(new_game), "New Game");

        // Each pixel gets a value that varies with its index and is masked to 24 bits, so any
        // pixel the session leaves changed differs from the snapshot.
        framebuffer.resize(204, 236);
        for (size_t index = 0; index < framebuffer.pixels.size(); ++index) {
            framebuffer.pixels[index] =
                static_cast<uint32_t>(index * 2654435761u) & 0xFFFFFF; // a busy picture
        }
        // The bar is painted before the snapshot, so `before` includes the bar. The cancel tests
        // compare against it, which means both the pop-ups and any highlight on the bar must be
        // undone.
        menu_paint_bar(bar, framebuffer, bar_rect);
        before = framebuffer.pixels;

        // A non-null handle that the scripted events carry as their window; ClickOnAnotherWindow
        // uses a different value.
        host.window = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x777));
        host.bar = bar;
        host.bar_rect = bar_rect;
        // Returns null once window_gone is set, which stands for a window destroyed while the
        // session runs.
        host.framebuffer = [this] { return window_gone ? nullptr : &framebuffer; };
        // Runs on_wait before every read, even when the script is empty, so a hook sees each wait.
        // Returning false once the script is used up is how InputRunsOut ends the session.
        host.next_input = [this](InputEvent* event) {
            if (on_wait) on_wait();
            if (script.empty()) return false;
            *event = script.front();
            script.pop_front();
            return true;
        };
        // Collects events the session hands back instead of consuming them; each cancel case
        // checks how many there are.
        host.give_back = [this](const InputEvent& event) { given_back.push_back(event); };
        host.owner_point = [](const InputEvent&, POINT*) { return false; };
        // Every sent message is logged in order and answered with 0. Tests that need an owner
        // reacting replace this lambda before running.
        host.send = [this](UINT message, WPARAM wparam, LPARAM lparam) {
            log.push_back(Record{false, message, wparam, lparam});
            return LRESULT{0};
        };
        // Posted messages go to the same log with posted set, so tests can see where WM_COMMAND
        // falls relative to WM_EXITMENULOOP.
        host.post = [this](UINT message, WPARAM wparam, LPARAM lparam) {
            log.push_back(Record{true, message, wparam, lparam});
        };
        host.present = [](const RECT&) {};
    }

    // The framebuffer centre of item `position` of `menu`, placed as when opened.
    POINT centre(HMENU menu, size_t position) {
        // Bar headings come from lay_out_bar. A pop-up's items come from the last layout of
        // lay_out_path, which places the whole chain from the bar down to `menu`, as it is placed
        // once opened. For example, a rect of {10, 20, 30, 40} gives {20, 30}.
        RECT rect{};
        if (menu == bar) {
            rect = menu::lay_out_bar(bar, bar_rect).at(position);
        } else {
            rect = menu::lay_out_path(bar, bar_rect, menu, framebuffer.width, framebuffer.height)
                       .back()
                       .items.at(position);
        }
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    // Carries host.window, so the session treats the event as input to its own window.
    InputEvent mouse(InputKind kind, POINT point) {
        InputEvent event;
        event.kind = kind;
        event.window = host.window;
        event.point = point;
        return event;
    }
    // A press and a release at the same centre, so the item is both pressed and released.
    void click(HMENU menu, size_t position) {
        script.push_back(mouse(InputKind::button_down, centre(menu, position)));
        script.push_back(mouse(InputKind::button_up, centre(menu, position)));
    }
    void key(uint32_t virtual_key) {
        InputEvent event;
        event.kind = InputKind::key_down;
        event.virtual_key = virtual_key;
        script.push_back(event);
    }
    // Starts the session with a press on the bar's first heading.
    UINT run_from_bar_click() {
        // The first event read is the release of the press that starts the session, and the
        // scripted events follow it. The value returned is the chosen command; the cancel tests
        // expect 0 when nothing is chosen.
        script.push_front(mouse(InputKind::button_up, centre(bar, 0)));
        return run_menu_session(host, MenuSessionStart::mouse, centre(bar, 0));
    }
    // Keeps the log's order, so expected lists can check sequence within one message kind.
    std::vector<Record> of_kind(UINT message) const {
        std::vector<Record> found;
        for (const Record& record : log) {
            if (record.message == message) found.push_back(record);
        }
        return found;
    }
    // WM_MENUSELECT carries the menu handle in lparam.
    static LPARAM handle(HMENU menu) { return reinterpret_cast<LPARAM>(menu); }

    HMENU bar = nullptr;
    HMENU new_game = nullptr;
    HMENU boards[2] = {};
    // The bar spans the full framebuffer width and is menu_bar_height tall.
    const RECT bar_rect{0, 0, 204, menu_bar_height};
    Framebuffer framebuffer;
    std::vector<uint32_t> before;
    MenuSessionHost host;
    std::deque<InputEvent> script;
    std::vector<InputEvent> given_back;
    std::vector<Record> log;
    std::function<void()> on_wait;
    bool window_gone = false;
};

// Pop-ups are uninitialised innermost first. WM_MENUSELECT with 0xFFFF and a null menu marks the
// menus closing, before WM_EXITMENULOOP. Only then is WM_COMMAND posted, so the window handles the
// command after the menu loop has ended.
TEST_F(MenuSession, ClicksThroughNestedMenusPostTheCommandAfterTheMenuCloses) {
    click(new_game, 1);  // "20х20"
    click(boards[1], 1); // "The strong opponent"
    EXPECT_EQ(run_from_bar_click(), 4u);
    // For an item that opens a sub-menu, WM_MENUSELECT's low word is its position (0, then 1); for
    // a plain entry it is the command (4). WM_INITMENUPOPUP's low lparam word is the pop-up's
    // position in its parent, which is 1 for boards[1].
    const std::vector<Record> expected = {
        {false, WM_ENTERMENULOOP, FALSE, 0},
        {false, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0},
        {false, WM_MENUSELECT, MAKEWPARAM(0, popup_select), handle(bar)},
        {false, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(new_game), MAKELPARAM(0, 0)},
        {false, WM_MENUSELECT, MAKEWPARAM(1, popup_select), handle(new_game)},
        {false, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(boards[1]), MAKELPARAM(1, 0)},
        {false, WM_MENUSELECT, MAKEWPARAM(4, entry_select), handle(boards[1])},
        {false, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(boards[1]), 0},
        {false, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(new_game), 0},
        {false, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0},
        {false, WM_EXITMENULOOP, FALSE, 0},
        {true, WM_COMMAND, MAKEWPARAM(4, 0), 0},
    };
    EXPECT_EQ(log, expected);
}

// Hovering item 0 opens boards[0]; hovering item 1 closes it and opens boards[1]. That is why
// boards[0] appears in both the opened and closed lists and is closed first. The click then
// chooses command 3.
TEST_F(MenuSession, HoveringAnEntryWithASubMenuOpensIt) {
    script.push_back(mouse(InputKind::mouse_move, centre(new_game, 0)));
    script.push_back(mouse(InputKind::mouse_move, centre(new_game, 1)));
    click(boards[1], 0);
    EXPECT_EQ(run_from_bar_click(), 3u);
    const std::vector<Record> expected_popups = {
        {false, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(new_game), MAKELPARAM(0, 0)},
        {false, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(boards[0]), MAKELPARAM(0, 0)},
        {false, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(boards[1]), MAKELPARAM(1, 0)},
    };
    EXPECT_EQ(of_kind(WM_INITMENUPOPUP), expected_popups);
    const std::vector<Record> closed = {
        {false, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(boards[0]), 0},
        {false, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(boards[1]), 0},
        {false, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(new_game), 0},
    };
    EXPECT_EQ(of_kind(WM_UNINITMENUPOPUP), closed);
}

// A named way to cancel: script queues input after the opening release, and events_given_back is
// how many of those events the session must hand back.
struct CancelCase {
    const char* name;
    void (*script)(MenuSession& session);
    size_t events_given_back;
};
void PrintTo(const CancelCase& value, std::ostream* out) {
    *out << value.name;
}

class MenuCancel : public MenuSession, public ::testing::WithParamInterface<CancelCase> {};

// Whatever the cause, the ending must be the same: the closing WM_MENUSELECT, then WM_EXITMENULOOP
// as the very last record, with every opened pop-up matched by an uninitialise.
TEST_P(MenuCancel, NothingIsChosenAndTheSessionEndsProperly) {
    GetParam().script(*this);
    EXPECT_EQ(run_from_bar_click(), 0u);
    EXPECT_TRUE(of_kind(WM_COMMAND).empty());
    // Stops the test before log[log.size() - 2] can index a log that is too short.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], (Record{false, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0}));
    EXPECT_EQ(log.back(), (Record{false, WM_EXITMENULOOP, FALSE, 0}));
    EXPECT_EQ(of_kind(WM_INITMENUPOPUP).size(), of_kind(WM_UNINITMENUPOPUP).size())
        << "every pop-up closed";
    EXPECT_EQ(given_back.size(), GetParam().events_given_back);
    EXPECT_EQ(framebuffer.pixels, before) << "the pixels under the menus are back";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MenuCancel,
    ::testing::Values(
        CancelCase{"InputRunsOut", [](MenuSession&) {}, 0},
        CancelCase{"EscapeTwice",
                   [](MenuSession& session) {
                       auto& s = session;
                       // The hover opens boards[0] first, so the Escape keys have nested pop-ups
                       // to close.
                       s.script.push_back(s.mouse(InputKind::mouse_move, s.centre(s.new_game, 0)));
                       s.key(VK_ESCAPE);
                       s.key(VK_ESCAPE);
                       s.key(VK_ESCAPE);
                   },
                   0},
        CancelCase{"ClickOnTheClientArea",
                   [](MenuSession& session) {
                       auto& s = session;
                       // A press on the client area, below the bar. The expected count of 0 means
                       // the session consumes it rather than handing it back.
                       s.script.push_back(s.mouse(InputKind::button_down, POINT{150, 200}));
                       s.click(s.new_game, 0); // never reached
                   },
                   0},
        CancelCase{"ClickOnTheOpenHeadingAgain",
                   [](MenuSession& session) {
                       auto& s = session;
                       // Clicking the heading that is already open closes the menu without a
                       // choice.
                       s.click(s.bar, 0);
                   },
                   0},
        CancelCase{"ClickOnAnotherWindow",
                   [](MenuSession& session) {
                       auto& s = session;
                       // A press on another window ends the session and is handed back, which
                       // gives the count of 1.
                       InputEvent elsewhere = s.mouse(InputKind::button_down, POINT{5, 5});
                       elsewhere.window = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x999));
                       s.script.push_back(elsewhere);
                   },
                   1},
        CancelCase{"CloseRequest",
                   [](MenuSession& session) {
                       auto& s = session;
                       // A close request ends the session and is handed back for the window to
                       // process.
                       InputEvent close;
                       close.kind = InputKind::close_request;
                       close.window = s.host.window;
                       s.script.push_back(close);
                   },
                   1},
        // An entry chosen through another menu (the page's accessible one) closes this one
        // first; the window gets that entry's command once the session has ended.
        CancelCase{"EntryChosenElsewhere",
                   [](MenuSession& session) {
                       // The menu_command event for command 2 is handed back (the count of 1), yet
                       // the session itself returns 0 and posts no WM_COMMAND.
                       auto& s = session;
                       s.click(s.new_game, 1);
                       InputEvent chosen;
                       chosen.kind = InputKind::menu_command;
                       chosen.window = s.host.window;
                       chosen.command = 2;
                       s.script.push_back(chosen);
                       s.click(s.boards[1], 0); // never reached
                   },
                   1},
        CancelCase{"ClickOnASubMenuHeadingChoosesNothing",
                   [](MenuSession& session) {
                       auto& s = session;
                       // The click only opens boards[0]; the script then runs out, so nothing is
                       // chosen.
                       s.click(s.new_game, 0);
                   },
                   0}),
    [](const auto& info) { return std::string(info.param.name); });

// Four waits: before the opening release, the press, and the release, plus the final read that
// finds the script empty. The wait at index 2 comes after the press on item 0, and index 0 comes
// before anything is open.
TEST_F(MenuSession, OpenMenusAreDrawnWhileTheSessionWaits) {
    click(new_game, 0);
    std::vector<uint32_t> seen_at_wait;
    on_wait = [&] {
        // What the sub-menu's first entry shows each time the session waits for input.
        const POINT inside = centre(boards[0], 0);
        seen_at_wait.push_back(framebuffer.row(inside.y)[inside.x]);
    };
    run_from_bar_click();
    ASSERT_EQ(seen_at_wait.size(), 4u);
    const POINT inside = centre(boards[0], 0);
    // Pixels are stored row by row, so the index is y * width + x.
    const uint32_t under = before[static_cast<size_t>(inside.y * framebuffer.width + inside.x)];
    EXPECT_EQ(seen_at_wait[0], under) << "the sub-menu is not open yet";
    EXPECT_NE(seen_at_wait[2], under) << "the sub-menu is shown once its entry is pressed";
    EXPECT_EQ(framebuffer.pixels, before) << "and gone afterwards";
}

// Command 2 is the strong opponent in boards[0]. log[2] follows WM_ENTERMENULOOP and WM_INITMENU.
TEST_F(MenuSession, KeyboardWalksIntoASubMenuAndChooses) {
    key(VK_DOWN);  // opens "New Game" and selects "10х10"
    key(VK_RIGHT); // opens its sub-menu, selecting "The average opponent"
    key(VK_DOWN);  // "The strong opponent"
    key(VK_RETURN);
    EXPECT_EQ(run_menu_session(host, MenuSessionStart::keyboard, POINT{0, 0}), 2u);
    EXPECT_EQ(of_kind(WM_COMMAND), (std::vector<Record>{{true, WM_COMMAND, MAKEWPARAM(2, 0), 0}}));
    EXPECT_EQ(log[2],
              (Record{false, WM_MENUSELECT, MAKEWPARAM(0, MF_POPUP | MF_HILITE), handle(bar)}))
        << "a keyboard selection has no MF_MOUSESELECT";
}

// The first wait marks the window as gone, so the session's next framebuffer request gets null. It
// must still return 0 and end with WM_EXITMENULOOP.
TEST_F(MenuSession, WindowDestroyedDuringTheSessionEndsIt) {
    click(new_game, 0);
    on_wait = [this] { window_gone = true; };
    EXPECT_EQ(run_from_bar_click(), 0u);
    EXPECT_EQ(log.back(), (Record{false, WM_EXITMENULOOP, FALSE, 0}));
}

// The owner destroys the bar, and with it the pop-ups inside it, while handling the first
// WM_INITMENUPOPUP. The session must stop with 0 rather than go on using those handles.
TEST_F(MenuSession, AMenuDestroyedByItsOwnerEndsTheSession) {
    click(new_game, 0);
    click(boards[0], 0);
    // Replaces the SetUp lambda before the run, so the destruction happens during the run.
    host.send = [this](UINT message, WPARAM wparam, LPARAM lparam) {
        log.push_back(Record{false, message, wparam, lparam});
        if (message == WM_INITMENUPOPUP) DestroyMenu(bar);
        return LRESULT{0};
    };
    EXPECT_EQ(run_from_bar_click(), 0u);
    EXPECT_EQ(log.back(), (Record{false, WM_EXITMENULOOP, FALSE, 0}));
}

} // namespace

namespace {

// An owner that grows the selected drop-down while it is told of the selection: the items are
// stored anew, and the session must not go on with what it read before.
TEST_F(MenuSession, AMenuGrownByItsOwnerWhileSelectingStaysUsable) {
    click(new_game, 1);  // "20х20"
    click(boards[1], 1); // "The strong opponent"
    // The flag limits the growth to a single batch of 64 items, however many WM_MENUSELECT
    // messages name new_game.
    bool grown = false;
    host.send = [&](UINT message, WPARAM wparam, LPARAM lparam) {
        log.push_back(Record{false, message, wparam, lparam});
        if (message == WM_MENUSELECT && reinterpret_cast<HMENU>(lparam) == new_game && !grown) {
            grown = true;
            for (int i = 0; i < 64; ++i)
                AppendMenuA(new_game, MF_STRING, 100 + i, "more");
        }
        return LRESULT{0};
    };
    // Still returning command 4 shows that the later clicks were resolved against the grown menu.
    EXPECT_EQ(run_from_bar_click(), 4u);
    EXPECT_TRUE(grown);
}

} // namespace
