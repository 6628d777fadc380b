// The desktop's keyboard focus leaving and coming back, as the display backend reports it: the
// program is deactivated and reactivated as on Windows, and a window manager's Alt+Tab leaves
// neither a key held down nor the menu bar selected. SDL lets go of every held key as the focus
// goes, and reports modifier keys still held as pressed when it comes back.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/headless/headless_display.h"
#include "tests/win32/conformance/recorder.h"
#include "win32/linux/window_internal.h"

namespace conformance {
namespace {

// What the display reports, one event.
struct Report {
    InputKind kind;
    DisplayKey key = key_none;
    uint32_t modifiers = 0;
};
Report alt_down() {
    return {InputKind::key_down, key_alt, input_alt};
}
Report alt_up() {
    return {InputKind::key_up, key_alt, 0};
}
Report focus_lost() {
    return {InputKind::focus_lost};
}
Report focus_gained(uint32_t modifiers = 0) {
    return {InputKind::focus_gained, key_none, modifiers};
}
Report key_down(DisplayKey key) {
    return {InputKind::key_down, key, 0};
}
Report key_up(DisplayKey key) {
    return {InputKind::key_up, key, 0};
}

// A top-level window with a menu bar and the focus, which keeps close requests to itself.
class FocusLoss : public ::testing::Test {
  protected:
    void SetUp() override {
        HMENU bar = CreateMenu();
        HMENU drop_down = CreatePopupMenu();
        AppendMenuA(drop_down, MF_STRING, 5, "Item");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(drop_down), "Game");
        top = make_top_window(100, 100, 300, 200, bar);
        set_answer([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_CLOSE) return 0;
            return std::nullopt;
        });
        pump();
        ASSERT_EQ(GetFocus(), top);
        clear_log();
    }

    // Reports the events, then lets the program look at its queue.
    void report(const std::vector<Report>& reports) {
        for (const Report& each : reports) {
            DisplayEvent event;
            event.kind = each.kind;
            event.window = subset::display_window_of(top);
            event.key = each.key;
            event.modifiers = each.modifiers;
            display_report(event);
        }
        pump();
    }

    bool received(UINT message) const {
        for (const Message& each : message_log())
            if (each.seen == Seen::received && each.window == top && each.message == message)
                return true;
        return false;
    }

    HWND top = nullptr;
};

bool alt_is_down() {
    return (GetKeyState(VK_MENU) & 0x8000) != 0;
}

// The program as Wine shows it when another program's window takes the foreground and gives
// it back: deactivated, then activated with the focus on its window again.
TEST_F(FocusLoss, DeactivatesTheProgramAndTheReturnActivatesItAgain) {
    report({focus_lost()});
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    const std::vector<Expected> deactivation = {
        {Seen::received, top, WM_NCACTIVATE, FALSE},
        {Seen::received, top, WM_ACTIVATE, WA_INACTIVE},
        {Seen::received, top, WM_ACTIVATEAPP, FALSE},
        {Seen::received, top, WM_KILLFOCUS},
    };
    EXPECT_EQ(mismatch(message_log(), deactivation), "");

    clear_log();
    report({focus_gained()});
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(GetFocus(), top);
    const std::vector<Expected> activation = {
        {Seen::received, top, WM_ACTIVATEAPP, TRUE},
        {Seen::received, top, WM_NCACTIVATE, TRUE},
        {Seen::received, top, WM_ACTIVATE, WA_ACTIVE},
        {Seen::received, top, WM_SETFOCUS},
    };
    EXPECT_EQ(mismatch(message_log(), activation), "");
}

// Each case is reported in rounds, the program looking at its queue after each; then whether
// the menu bar was selected, and whether the program is active at the end. Alt is never left
// down.
struct FocusCase {
    const char* name;
    std::vector<std::vector<Report>> rounds;
    bool menu_selected;
    bool active_at_the_end;
};

void PrintTo(const FocusCase& c, std::ostream* out) {
    *out << c.name;
}

class AltAndTheFocus : public FocusLoss, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(AltAndTheFocus, LeavesNoKeyDownAndSelectsNoMenuUnlessAsked) {
    for (const std::vector<Report>& round : GetParam().rounds)
        report(round);
    EXPECT_EQ(received(WM_ENTERMENULOOP), GetParam().menu_selected);
    EXPECT_FALSE(alt_is_down());
    EXPECT_EQ(GetActiveWindow() == top, GetParam().active_at_the_end);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AltAndTheFocus,
    ::testing::Values(
        // Alt+Tab to another window: SDL lets Alt go as the focus leaves.
        FocusCase{
            "AltLetGoAsTheFocusLeaves", {{alt_down()}, {alt_up(), focus_lost()}}, false, false},
        FocusCase{
            "AltLetGoWithTheFocusInOneLook", {{alt_down(), alt_up(), focus_lost()}}, false, false},
        // No release of Alt at all before the focus goes: it is not left down.
        FocusCase{"FocusLeavesWithAltHeld", {{alt_down()}, {focus_lost()}}, false, false},
        // Alt's release comes only once the program has the focus again.
        FocusCase{"AltLetGoAfterTheFocusCameBack",
                  {{alt_down()}, {focus_lost()}, {focus_gained(), alt_up()}},
                  false,
                  true},
        // Alt+Tab to this program: Alt is held as the focus comes, SDL reports it pressed,
        // and it is let go.
        FocusCase{"AltHeldAsTheFocusComes",
                  {{focus_lost()}, {focus_gained(input_alt), alt_down()}, {alt_up()}},
                  false,
                  true},
        // Keys work again once the focus is back: F10 selects the menu bar.
        FocusCase{"F10AfterTheFocusCameBack",
                  {{focus_lost()}, {focus_gained(), key_down(key_f10), key_up(key_f10)}},
                  true,
                  true},
        // F10's release reported with the focus leaving is SDL letting it go: no menu.
        FocusCase{"F10LetGoAsTheFocusLeaves",
                  {{key_down(key_f10), key_up(key_f10), focus_lost()}},
                  false,
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// Alt held as the program gets the focus is down for it, without a key message of its own,
// and its release is a plain one.
TEST_F(FocusLoss, AltHeldAsTheFocusComesIsDownWithoutAMessage) {
    report({focus_lost()});
    clear_log();
    report({focus_gained(input_alt), alt_down()});
    EXPECT_TRUE(alt_is_down());
    EXPECT_TRUE(relevant(message_log(),
                         {{Seen::peeked, top, WM_SYSKEYDOWN}, {Seen::peeked, top, WM_KEYDOWN}})
                    .empty());
    clear_log();
    report({alt_up()});
    EXPECT_EQ(mismatch(message_log(), {{Seen::peeked, top, WM_KEYUP, VK_MENU}}), "");
    EXPECT_TRUE(relevant(message_log(), {{Seen::peeked, top, WM_SYSKEYUP}}).empty());
    EXPECT_FALSE(received(WM_SYSCOMMAND));
}

// The focus leaving while the menu bar is selected ends the menu, then deactivates.
TEST_F(FocusLoss, ClosesAnOpenMenu) {
    bool reported = false;
    test_support::set_idle_handler([&] {
        if (reported) return; // then the menu runs out of input
        reported = true;
        DisplayEvent event;
        event.kind = InputKind::focus_lost;
        event.window = subset::display_window_of(top);
        headless_display::note_input_injected();
        display_report(event);
    });
    report({key_down(key_f10), key_up(key_f10)});
    test_support::set_idle_handler({});
    EXPECT_TRUE(reported);
    EXPECT_EQ(mismatch(message_log(), {{Seen::received, top, WM_ENTERMENULOOP},
                                       {Seen::received, top, WM_EXITMENULOOP},
                                       {Seen::received, top, WM_ACTIVATE, WA_INACTIVE}}),
              "");
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

} // namespace
} // namespace conformance
