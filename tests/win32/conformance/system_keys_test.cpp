// What the default processing makes of the system keys: Alt or F10 pressed and let go selects
// the menu bar, Alt with another key in between does not, Alt+F4 asks the window to close,
// Alt and a letter looks for the menu item with that mnemonic, and while a menu is open the
// menu takes the keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/win32/conformance/recorder.h"

namespace conformance {
namespace {

constexpr UINT item_plain = 5; // "Item" in the drop-down
constexpr UINT item_other = 6; // "&Other" in the drop-down

// One key going down or up.
struct Key {
    bool down;
    uint32_t virtual_key;
};
Key down(uint32_t virtual_key) {
    return {true, virtual_key};
}
Key up(uint32_t virtual_key) {
    return {false, virtual_key};
}

// A top-level window with the focus, with or without a menu bar holding the heading "&Game"
// (its mnemonic is G; N and X are no item's), whose drop-down holds "Item" and "&Other". It
// keeps close requests to itself, so that it stays open. Menus that nothing closes end when
// the input runs out (the idle handler).
class SystemKeys : public ::testing::Test {
  protected:
    void open(bool with_menu_bar) {
        if (with_menu_bar) {
            bar = CreateMenu();
            drop_down = CreatePopupMenu();
            AppendMenuA(drop_down, MF_STRING, item_plain, "Item");
            AppendMenuA(drop_down, MF_STRING, item_other, "&Other");
            AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(drop_down), "&Game");
        }
        top = make_top_window(100, 100, 300, 200, bar);
        set_answer([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_CLOSE) return 0;
            return std::nullopt;
        });
        test_support::set_idle_handler([] {});
        pump();
        ASSERT_EQ(GetFocus(), top);
    }
    void TearDown() override { test_support::set_idle_handler({}); }

    void press(const std::vector<Key>& keys) {
        clear_log();
        for (const Key& key : keys) {
            if (key.down)
                test_support::key_down(top, key.virtual_key);
            else
                test_support::key_up(top, key.virtual_key);
        }
        pump();
    }

    // The messages under test, in words: the key messages, characters and posted commands the
    // pump retrieved, and what the window received of system commands, closing and menus.
    // Key messages show lParam's bits: a (Alt held), p (the key was down), u (going up).
    std::vector<std::string> seen(bool with_menu_loop) const {
        std::vector<std::string> lines;
        for (const Message& message : message_log()) {
            if (message.window != top) continue;
            const std::string line = describe_message(message, with_menu_loop);
            if (!line.empty()) lines.push_back(line);
        }
        return lines;
    }

    HWND top = nullptr;
    HMENU bar = nullptr;
    HMENU drop_down = nullptr;

  private:
    std::string handle(LPARAM value) const {
        if (value == 0) return "0";
        if (reinterpret_cast<HMENU>(value) == bar) return "bar";
        if (reinterpret_cast<HMENU>(value) == drop_down) return "drop-down";
        return "another menu";
    }

    std::string describe_message(const Message& message, bool with_menu_loop) const {
        static const struct {
            UINT number;
            const char* name;
        } keys[] = {{WM_KEYDOWN, "WM_KEYDOWN"},
                    {WM_KEYUP, "WM_KEYUP"},
                    {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
                    {WM_SYSKEYUP, "WM_SYSKEYUP"}};
        char text[96];
        const WPARAM w = message.wparam;
        const LPARAM l = message.lparam;
        if (message.seen == Seen::peeked) {
            for (const auto& key : keys) {
                if (key.number != message.message) continue;
                std::string line = std::string(key.name) + " " + key_name(w);
                const std::string bits = std::string((l & (LPARAM{1} << 29)) ? "a" : "") +
                                         ((l & (LPARAM{1} << 30)) ? "p" : "") +
                                         ((l & (LPARAM{1} << 31)) ? "u" : "");
                return bits.empty() ? line : line + " " + bits;
            }
            if (message.message == WM_SYSCHAR) return "WM_SYSCHAR " + character(w);
            if (message.message == WM_SYSCOMMAND) return "posted " + command(w, l);
            if (message.message == WM_COMMAND) {
                std::snprintf(text, sizeof text, "posted WM_COMMAND %u", LOWORD(w));
                return text;
            }
            return "";
        }
        switch (message.message) {
        case WM_SYSCOMMAND:
            return command(w, l);
        case WM_CLOSE:
            return "WM_CLOSE";
        case WM_CONTEXTMENU:
            return l == -1 ? "WM_CONTEXTMENU from the keyboard" : "WM_CONTEXTMENU";
        default:
            break;
        }
        if (!with_menu_loop) return "";
        switch (message.message) {
        case WM_ENTERMENULOOP:
            return "WM_ENTERMENULOOP";
        case WM_EXITMENULOOP:
            return "WM_EXITMENULOOP";
        case WM_INITMENU:
            return "WM_INITMENU " + handle(static_cast<LPARAM>(w));
        case WM_INITMENUPOPUP:
            return "WM_INITMENUPOPUP " + handle(static_cast<LPARAM>(w));
        case WM_UNINITMENUPOPUP:
            return "WM_UNINITMENUPOPUP " + handle(static_cast<LPARAM>(w));
        case WM_MENUSELECT:
            if (HIWORD(w) == 0xFFFF && l == 0) return "WM_MENUSELECT closed";
            std::snprintf(text, sizeof text, "WM_MENUSELECT %u flags %04X ", LOWORD(w), HIWORD(w));
            return text + handle(l);
        case WM_MENUCHAR:
            std::snprintf(text, sizeof text, "WM_MENUCHAR %s flags %04X ",
                          character(LOWORD(w)).c_str(), HIWORD(w));
            return text + handle(l);
        default:
            return "";
        }
    }

    static std::string key_name(WPARAM key) {
        switch (key) {
        case VK_MENU:
            return "Alt";
        case VK_CONTROL:
            return "Ctrl";
        case VK_SHIFT:
            return "Shift";
        case VK_F4:
            return "F4";
        case VK_F10:
            return "F10";
        case VK_TAB:
            return "Tab";
        case VK_ESCAPE:
            return "Escape";
        case VK_DOWN:
            return "Down";
        default:
            return std::string(1, static_cast<char>(key));
        }
    }

    static std::string character(WPARAM value) {
        if (value == '\t') return "Tab";
        if (value < ' ' || value > '~') return "other";
        return std::string("'") + static_cast<char>(value) + "'";
    }

    static std::string command(WPARAM w, LPARAM l) {
        switch (w & 0xFFF0) {
        case SC_CLOSE:
            return "WM_SYSCOMMAND SC_CLOSE";
        case SC_KEYMENU:
            return l == 0 ? "WM_SYSCOMMAND SC_KEYMENU"
                          : "WM_SYSCOMMAND SC_KEYMENU " + character(static_cast<WPARAM>(l));
        default:
            return "WM_SYSCOMMAND other";
        }
    }
};

// The menu bar selected from the keyboard, with nothing dropped down, and let go again when
// the input runs out (Windows also sends WM_ENTERIDLE and WM_CAPTURECHANGED, not compared).
const std::vector<std::string> bar_selected = {"WM_ENTERMENULOOP", "WM_INITMENU bar",
                                               "WM_MENUSELECT 0 flags 0090 bar",
                                               "WM_MENUSELECT closed", "WM_EXITMENULOOP"};

std::vector<std::string> operator+(std::vector<std::string> first,
                                   const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

struct SystemKeyCase {
    const char* name;
    std::vector<Key> keys;
    std::vector<std::string> with_menu_bar;
    // Without a menu bar, Windows selects the window menu (the system menu) where it would
    // select the bar, and that menu takes the keys that follow. The Linux subset has no window
    // menu: the messages up to the command that selects a menu are compared, nothing after it.
    std::vector<std::string> without_menu_bar;
};

void PrintTo(const SystemKeyCase& c, std::ostream* out) {
    *out << c.name;
}

class SystemKeyOrder : public SystemKeys, public ::testing::WithParamInterface<SystemKeyCase> {};

TEST_P(SystemKeyOrder, WithAMenuBar) {
    open(true);
    press(GetParam().keys);
    EXPECT_EQ(seen(true), GetParam().with_menu_bar);
}

TEST_P(SystemKeyOrder, WithoutAMenuBar) {
    open(false);
    press(GetParam().keys);
    std::vector<std::string> compared = seen(false);
    for (size_t i = 0; i < compared.size(); ++i) {
        if (compared[i].starts_with("WM_SYSCOMMAND SC_KEYMENU")) {
            compared.resize(i + 1);
            break;
        }
    }
    EXPECT_EQ(compared, GetParam().without_menu_bar);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SystemKeyOrder,
    ::testing::Values(
        SystemKeyCase{"Alt",
                      {down(VK_MENU), up(VK_MENU)},
                      std::vector<std::string>{"WM_SYSKEYDOWN Alt a", "WM_SYSKEYUP Alt pu",
                                               "WM_SYSCOMMAND SC_KEYMENU"} +
                          bar_selected,
                      {"WM_SYSKEYDOWN Alt a", "WM_SYSKEYUP Alt pu", "WM_SYSCOMMAND SC_KEYMENU"}},
        SystemKeyCase{"F10",
                      {down(VK_F10), up(VK_F10)},
                      std::vector<std::string>{"WM_SYSKEYDOWN F10", "WM_SYSKEYUP F10 pu",
                                               "WM_SYSCOMMAND SC_KEYMENU"} +
                          bar_selected,
                      {"WM_SYSKEYDOWN F10", "WM_SYSKEYUP F10 pu", "WM_SYSCOMMAND SC_KEYMENU"}},
        // Alt+F4 posts the close command; Alt let go after another key is a plain release.
        SystemKeyCase{
            "AltF4",
            {down(VK_MENU), down(VK_F4), up(VK_F4), up(VK_MENU)},
            {"WM_SYSKEYDOWN Alt a", "WM_SYSKEYDOWN F4 a", "posted WM_SYSCOMMAND SC_CLOSE",
             "WM_SYSCOMMAND SC_CLOSE", "WM_CLOSE", "WM_SYSKEYUP F4 apu", "WM_KEYUP Alt pu"},
            {"WM_SYSKEYDOWN Alt a", "WM_SYSKEYDOWN F4 a", "posted WM_SYSCOMMAND SC_CLOSE",
             "WM_SYSCOMMAND SC_CLOSE", "WM_CLOSE", "WM_SYSKEYUP F4 apu", "WM_KEYUP Alt pu"}},
        // Alt held while the window manager's Tab goes by: no menu.
        SystemKeyCase{"AltTab",
                      {down(VK_MENU), down(VK_TAB), up(VK_TAB), up(VK_MENU)},
                      {"WM_SYSKEYDOWN Alt a", "WM_SYSKEYDOWN Tab a", "WM_SYSCHAR Tab",
                       "WM_SYSKEYUP Tab apu", "WM_KEYUP Alt pu"},
                      {"WM_SYSKEYDOWN Alt a", "WM_SYSKEYDOWN Tab a", "WM_SYSCHAR Tab",
                       "WM_SYSKEYUP Tab apu", "WM_KEYUP Alt pu"}},
        // A letter that is no mnemonic: the menu loop asks the window and ends at once.
        SystemKeyCase{"AltLetter",
                      {down(VK_MENU), down('X'), up('X'), up(VK_MENU)},
                      {"WM_SYSKEYDOWN Alt a", "WM_SYSKEYDOWN X a", "WM_SYSCHAR 'x'",
                       "WM_SYSCOMMAND SC_KEYMENU 'x'", "WM_ENTERMENULOOP", "WM_INITMENU bar",
                       "WM_MENUCHAR 'x' flags 0000 bar", "WM_MENUSELECT closed", "WM_EXITMENULOOP",
                       "WM_SYSKEYUP X apu", "WM_KEYUP Alt pu"},
                      {"WM_SYSKEYDOWN Alt a", "WM_SYSKEYDOWN X a", "WM_SYSCHAR 'x'",
                       "WM_SYSCOMMAND SC_KEYMENU 'x'"}},
        // The heading's mnemonic drops its menu down; the keys after it go to the menu.
        SystemKeyCase{"AltMnemonic",
                      {down(VK_MENU), down('G'), up('G'), up(VK_MENU)},
                      {"WM_SYSKEYDOWN Alt a", "WM_SYSKEYDOWN G a", "WM_SYSCHAR 'g'",
                       "WM_SYSCOMMAND SC_KEYMENU 'g'", "WM_ENTERMENULOOP", "WM_INITMENU bar",
                       "WM_MENUSELECT 0 flags 0090 bar", "WM_INITMENUPOPUP drop-down",
                       "WM_MENUSELECT 5 flags 0080 drop-down", "WM_UNINITMENUPOPUP drop-down",
                       "WM_MENUSELECT closed", "WM_EXITMENULOOP"},
                      {"WM_SYSKEYDOWN Alt a", "WM_SYSKEYDOWN G a", "WM_SYSCHAR 'g'",
                       "WM_SYSCOMMAND SC_KEYMENU 'g'"}},
        // Ctrl held makes Alt a plain key, which opens nothing.
        SystemKeyCase{
            "CtrlAlt",
            {down(VK_CONTROL), down(VK_MENU), up(VK_MENU), up(VK_CONTROL)},
            {"WM_KEYDOWN Ctrl", "WM_KEYDOWN Alt a", "WM_KEYUP Alt pu", "WM_KEYUP Ctrl pu"},
            {"WM_KEYDOWN Ctrl", "WM_KEYDOWN Alt a", "WM_KEYUP Alt pu", "WM_KEYUP Ctrl pu"}},
        // A key let go between Alt's press and release disarms it too.
        SystemKeyCase{
            "ShiftLetGoWhileAltIsHeld",
            {down(VK_SHIFT), down(VK_MENU), up(VK_SHIFT), up(VK_MENU)},
            {"WM_KEYDOWN Shift", "WM_SYSKEYDOWN Alt a", "WM_SYSKEYUP Shift apu", "WM_KEYUP Alt pu"},
            {"WM_KEYDOWN Shift", "WM_SYSKEYDOWN Alt a", "WM_SYSKEYUP Shift apu",
             "WM_KEYUP Alt pu"}},
        // Alt held until it repeats: as Wine shows it, the repeated press disarms it.
        SystemKeyCase{"AltRepeating",
                      {down(VK_MENU), down(VK_MENU), up(VK_MENU)},
                      {"WM_SYSKEYDOWN Alt a", "WM_SYSKEYDOWN Alt ap", "WM_SYSKEYUP Alt pu"},
                      {"WM_SYSKEYDOWN Alt a", "WM_SYSKEYDOWN Alt ap", "WM_SYSKEYUP Alt pu"}},
        // F10 is a system key even with Ctrl held; Shift+F10 also asks for the context menu.
        SystemKeyCase{"CtrlF10",
                      {down(VK_CONTROL), down(VK_F10), up(VK_F10), up(VK_CONTROL)},
                      std::vector<std::string>{"WM_KEYDOWN Ctrl", "WM_SYSKEYDOWN F10",
                                               "WM_SYSKEYUP F10 pu", "WM_SYSCOMMAND SC_KEYMENU"} +
                          bar_selected,
                      {"WM_KEYDOWN Ctrl", "WM_SYSKEYDOWN F10", "WM_SYSKEYUP F10 pu",
                       "WM_SYSCOMMAND SC_KEYMENU"}},
        SystemKeyCase{"ShiftF10",
                      {down(VK_SHIFT), down(VK_F10), up(VK_F10), up(VK_SHIFT)},
                      std::vector<std::string>{"WM_KEYDOWN Shift", "WM_SYSKEYDOWN F10",
                                               "WM_CONTEXTMENU from the keyboard",
                                               "WM_SYSKEYUP F10 pu", "WM_SYSCOMMAND SC_KEYMENU"} +
                          bar_selected,
                      {"WM_KEYDOWN Shift", "WM_SYSKEYDOWN F10", "WM_CONTEXTMENU from the keyboard",
                       "WM_SYSKEYUP F10 pu", "WM_SYSCOMMAND SC_KEYMENU"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Keys pressed while the menu bar is selected (by F10 first) go to the menu, as Windows shows
// them. Alt, F10 and Escape let the bar go; their releases come after the menu loop and select
// nothing again.
struct OpenMenuCase {
    const char* name;
    std::vector<Key> keys;                    // after F10 pressed and let go
    std::vector<std::string> after_selection; // what follows the bar's selection
};

void PrintTo(const OpenMenuCase& c, std::ostream* out) {
    *out << c.name;
}

class KeysWhileTheMenuIsOpen : public SystemKeys,
                               public ::testing::WithParamInterface<OpenMenuCase> {};

TEST_P(KeysWhileTheMenuIsOpen, GoToTheMenu) {
    open(true);
    std::vector<Key> keys = {down(VK_F10), up(VK_F10)};
    keys.insert(keys.end(), GetParam().keys.begin(), GetParam().keys.end());
    press(keys);
    const std::vector<std::string> opened = {
        "WM_SYSKEYDOWN F10", "WM_SYSKEYUP F10 pu", "WM_SYSCOMMAND SC_KEYMENU",
        "WM_ENTERMENULOOP",  "WM_INITMENU bar",    "WM_MENUSELECT 0 flags 0090 bar"};
    EXPECT_EQ(seen(true), opened + GetParam().after_selection);
}

const std::vector<std::string> bar_let_go = {"WM_MENUSELECT closed", "WM_EXITMENULOOP"};
const std::vector<std::string> drop_down_open = {"WM_INITMENUPOPUP drop-down",
                                                 "WM_MENUSELECT 5 flags 0080 drop-down"};
const std::vector<std::string> drop_down_closed = {"WM_UNINITMENUPOPUP drop-down",
                                                   "WM_MENUSELECT closed", "WM_EXITMENULOOP"};

INSTANTIATE_TEST_SUITE_P(
    Keys, KeysWhileTheMenuIsOpen,
    ::testing::Values(
        OpenMenuCase{"Alt",
                     {down(VK_MENU), up(VK_MENU)},
                     bar_let_go + std::vector<std::string>{"WM_SYSKEYUP Alt pu"}},
        OpenMenuCase{"F10",
                     {down(VK_F10), up(VK_F10)},
                     bar_let_go + std::vector<std::string>{"WM_SYSKEYUP F10 pu"}},
        OpenMenuCase{"Escape",
                     {down(VK_ESCAPE), up(VK_ESCAPE)},
                     bar_let_go + std::vector<std::string>{"WM_KEYUP Escape pu"}},
        // Alt lets the menu go; F4 with it held then asks the window to close.
        OpenMenuCase{"AltF4",
                     {down(VK_MENU), down(VK_F4), up(VK_F4), up(VK_MENU)},
                     bar_let_go + std::vector<std::string>{"WM_SYSKEYDOWN F4 a",
                                                           "posted WM_SYSCOMMAND SC_CLOSE",
                                                           "WM_SYSCOMMAND SC_CLOSE", "WM_CLOSE",
                                                           "WM_SYSKEYUP F4 apu",
                                                           "WM_KEYUP Alt pu"}},
        OpenMenuCase{"AltWithTheDropDownOpen",
                     {down(VK_DOWN), up(VK_DOWN), down(VK_MENU), up(VK_MENU)},
                     drop_down_open + drop_down_closed +
                         std::vector<std::string>{"WM_SYSKEYUP Alt pu"}},
        // A letter that is no mnemonic is told to the window; the bar stays selected.
        OpenMenuCase{"LetterThatIsNoMnemonic",
                     {down('X'), up('X')},
                     std::vector<std::string>{"WM_MENUCHAR 'x' flags 0000 bar"} + bar_let_go},
        // An entry's mnemonic chooses it: its command is posted after the menu loop.
        OpenMenuCase{"MnemonicOfAnEntry",
                     {down(VK_DOWN), up(VK_DOWN), down('O'), up('O')},
                     drop_down_open +
                         std::vector<std::string>{"WM_MENUSELECT 6 flags 0080 drop-down"} +
                         drop_down_closed +
                         std::vector<std::string>{"posted WM_COMMAND 6", "WM_KEYUP O pu"}}),
    [](const auto& info) { return std::string(info.param.name); });

// With nothing focused, keys go to the active window as system keys, without Alt's bit: a
// letter then selects no menu, while Alt pressed and let go still does.
TEST_F(SystemKeys, WithNothingFocusedKeysGoToTheActiveWindowAsSystemKeys) {
    open(true);
    SetFocus(nullptr);
    pump();
    press({down('A'), up('A'), down(VK_MENU), up(VK_MENU)});
    const std::vector<std::string> expected =
        std::vector<std::string>{"WM_SYSKEYDOWN A",    "WM_SYSCHAR 'a'",
                                 "WM_SYSKEYUP A pu",   "WM_SYSKEYDOWN Alt a",
                                 "WM_SYSKEYUP Alt pu", "WM_SYSCOMMAND SC_KEYMENU"} +
        bar_selected;
    EXPECT_EQ(seen(true), expected);
}

} // namespace
} // namespace conformance
