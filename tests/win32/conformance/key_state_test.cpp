// The thread's key state as GetKeyState reports it while keys are held, and the key messages
// that a key pressed with a modifier held becomes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/win32/conformance/recorder.h"

namespace conformance {
namespace {

bool is_down(int virtual_key) {
    return (GetKeyState(virtual_key) & 0x8000) != 0;
}

// A key message as these tests compare it: its number, its key, and the bits of lParam that
// say how it came (repeat count, Alt held, previous state, transition), not the scan code.
using KeyMessage = std::tuple<UINT, WPARAM, LPARAM>;
constexpr LPARAM one = 1;                   // repeat count 1, nothing held, key was up
constexpr LPARAM alt_bit = LPARAM{1} << 29; // Alt held
constexpr LPARAM released = (LPARAM{1} << 30) | (LPARAM{1} << 31);

std::vector<KeyMessage> key_messages(HWND window) {
    std::vector<KeyMessage> keys;
    for (const Message& message : message_log()) {
        const bool key = message.message == WM_KEYDOWN || message.message == WM_KEYUP ||
                         message.message == WM_SYSKEYDOWN || message.message == WM_SYSKEYUP;
        if (message.seen == Seen::peeked && message.window == window && key)
            keys.emplace_back(message.message, message.wparam,
                              message.lparam & static_cast<LPARAM>(0xE000FFFF));
    }
    return keys;
}

// A top-level window with the focus. What the default processing makes of system keys and
// characters (the menu, a close request) is not under test here: the window keeps them.
HWND focused_window() {
    const HWND top = make_top_window();
    set_answer([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP || message == WM_SYSCHAR ||
            message == WM_SYSCOMMAND)
            return 0;
        return std::nullopt;
    });
    pump();
    EXPECT_EQ(GetFocus(), top);
    return top;
}

TEST(KeyState, FollowsAHeldKeyAsTheThreadRetrievesItsMessages) {
    const struct {
        const char* name;
        int key;
    } cases[] = {{"Alt", VK_MENU}, {"Ctrl", VK_CONTROL}, {"Shift", VK_SHIFT}, {"A", 'A'}};
    const HWND top = focused_window();
    for (const auto& c : cases) {
        EXPECT_FALSE(is_down(c.key)) << c.name;
        test_support::key_down(top, static_cast<uint32_t>(c.key));
        EXPECT_FALSE(is_down(c.key)) << c.name << ": its message is not retrieved yet";
        pump();
        EXPECT_TRUE(is_down(c.key)) << c.name;
        EXPECT_LT(GetKeyState(c.key), 0) << c.name << ": a key that is down reads negative";
        test_support::key_up(top, static_cast<uint32_t>(c.key));
        pump();
        EXPECT_FALSE(is_down(c.key)) << c.name;
    }
}

TEST(KeyState, EachPressFlipsTheLowBit) {
    const HWND top = focused_window();
    const SHORT before = GetKeyState('B') & 1;
    test_support::key_press(top, 'B');
    pump();
    EXPECT_EQ(GetKeyState('B') & 1, before ^ 1);
    test_support::key_press(top, 'B');
    pump();
    EXPECT_EQ(GetKeyState('B') & 1, before);
}

// With a modifier held, a letter's messages say so, and the window procedure handling them
// finds the modifier down. Alt let go after another key is a plain key release.
TEST(KeyState, ALetterPressedWithAModifierHeld) {
    const struct {
        const char* name;
        uint32_t modifier;
        std::vector<KeyMessage> expected; // modifier down, letter down and up, modifier up
    } cases[] = {
        {"Alt",
         VK_MENU,
         {{WM_SYSKEYDOWN, VK_MENU, one | alt_bit},
          {WM_SYSKEYDOWN, 'A', one | alt_bit},
          {WM_SYSKEYUP, 'A', one | alt_bit | released},
          {WM_KEYUP, VK_MENU, one | released}}},
        {"Ctrl",
         VK_CONTROL,
         {{WM_KEYDOWN, VK_CONTROL, one},
          {WM_KEYDOWN, 'A', one},
          {WM_KEYUP, 'A', one | released},
          {WM_KEYUP, VK_CONTROL, one | released}}},
        {"Shift",
         VK_SHIFT,
         {{WM_KEYDOWN, VK_SHIFT, one},
          {WM_KEYDOWN, 'A', one},
          {WM_KEYUP, 'A', one | released},
          {WM_KEYUP, VK_SHIFT, one | released}}},
    };
    const HWND top = focused_window();
    for (const auto& c : cases) {
        std::optional<SHORT> modifier_while_handled;
        set_answer([&](HWND, UINT message, WPARAM wparam, LPARAM) -> std::optional<LRESULT> {
            if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && wparam == 'A')
                modifier_while_handled = GetKeyState(static_cast<int>(c.modifier));
            if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP || message == WM_SYSCHAR ||
                message == WM_SYSCOMMAND)
                return 0;
            return std::nullopt;
        });
        clear_log();
        test_support::key_down(top, c.modifier);
        test_support::key_press(top, 'A');
        pump();
        ASSERT_TRUE(modifier_while_handled.has_value()) << c.name;
        EXPECT_LT(*modifier_while_handled, 0) << c.name;
        test_support::key_up(top, c.modifier);
        pump();
        EXPECT_EQ(key_messages(top), c.expected) << c.name;
        EXPECT_FALSE(is_down(static_cast<int>(c.modifier))) << c.name;
    }
}

} // namespace
} // namespace conformance
