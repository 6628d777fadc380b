// Every call on a destroyed or never-made handle fails cleanly: 0, FALSE or NULL, no crash.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/win32/conformance/recorder.h"

namespace conformance {
namespace {

// Checks that window and menu calls fail when given a window handle that was destroyed, one that
// was never created, or null. Each call must return zero, leave the expected last error and send
// no message to any window. A table of calls, each wrapped so its result reads as a number, is run
// in order against a bad handle built for each test parameter. Rows whose results differ under
// Wine are skipped there. The recorder's log is cleared before the calls and pumped after them, so
// any message that reached a window shows up. A live window made beforehand must still exist at
// the end.
constexpr DWORD invalid_window_handle = 1400; // ERROR_INVALID_WINDOW_HANDLE

// One row of the table: a label for failure messages, the call wrapped so that any BOOL, int or
// handle result compares with 0 as a LONG_PTR, and the last error expected afterwards.
struct Call {
    const char* name;
    std::function<LONG_PTR(HWND)> call; // returns what the call returned, as a number
    DWORD error;                        // the last error it leaves, or 0 when not checked
    // Wine fault: the call's result or last error differs from Windows's, so neither is
    // checked under Wine (what Wine does is in the comment of the row).
    bool wine_differs = false;
};

const std::vector<Call>& window_calls() {
    // Built once, on first use, and shared by both parameter values. Rows with error 0 (GetPropA,
    // RemovePropA, GetScrollPos, GetDC, IsWindow) are checked only for a zero result.
    static const std::vector<Call> calls = {
        // Wine: last error 5 (access denied).
        {"DestroyWindow", [](HWND w) { return LONG_PTR{DestroyWindow(w)}; }, invalid_window_handle,
         true},
        {"GetParent", [](HWND w) { return reinterpret_cast<LONG_PTR>(GetParent(w)); },
         invalid_window_handle},
        {"GetWindowRect",
         [](HWND w) {
             // The rectangle is never read; only the returned BOOL is compared with 0.
             RECT r;
             return LONG_PTR{GetWindowRect(w, &r)};
         },
         invalid_window_handle},
        {"GetClientRect",
         [](HWND w) {
             RECT r;
             return LONG_PTR{GetClientRect(w, &r)};
         },
         invalid_window_handle},
        {"MoveWindow", [](HWND w) { return LONG_PTR{MoveWindow(w, 1, 2, 30, 40, TRUE)}; },
         invalid_window_handle},
        {"ShowWindow", [](HWND w) { return LONG_PTR{ShowWindow(w, SW_SHOW)}; },
         invalid_window_handle},
        // Wine: returns TRUE, last error 2.
        {"UpdateWindow", [](HWND w) { return LONG_PTR{UpdateWindow(w)}; }, invalid_window_handle,
         true},
        {"InvalidateRect", [](HWND w) { return LONG_PTR{InvalidateRect(w, nullptr, TRUE)}; },
         invalid_window_handle},
        {"SetWindowTextA", [](HWND w) { return LONG_PTR{SetWindowTextA(w, "X")}; },
         invalid_window_handle},
        {"GetWindowTextLengthA", [](HWND w) { return LONG_PTR{GetWindowTextLengthA(w)}; },
         invalid_window_handle},
        // Wine: last error 87 (invalid parameter) for a handle that never existed.
        {"GetClassNameA",
         [](HWND w) {
             char n[32];
             return LONG_PTR{GetClassNameA(w, n, sizeof n)};
         },
         invalid_window_handle, true},
        {"SetClassLongPtrA",
         [](HWND w) {
             // SetClassLongPtrA returns an unsigned value, so it is cast; brace initialisation
             // would reject the narrowing.
             return static_cast<LONG_PTR>(
                 SetClassLongPtrA(w, GCLP_HBRBACKGROUND, COLOR_WINDOW + 1));
         },
         invalid_window_handle},
        {"SetPropA",
         [](HWND w) { return LONG_PTR{SetPropA(w, "pagestep", reinterpret_cast<HANDLE>(3))}; },
         invalid_window_handle},
        {"GetPropA", [](HWND w) { return reinterpret_cast<LONG_PTR>(GetPropA(w, "pagestep")); }, 0},
        {"RemovePropA",
         [](HWND w) { return reinterpret_cast<LONG_PTR>(RemovePropA(w, "pagestep")); }, 0},
        {"SendMessageA",
         [](HWND w) { return static_cast<LONG_PTR>(SendMessageA(w, WM_USER, 1, 2)); },
         invalid_window_handle},
        {"SendMessageA WM_GETTEXT",
         [](HWND w) {
             // The send must itself return 0 for a bad handle, whatever the buffer.
             char t[8];
             return static_cast<LONG_PTR>(
                 SendMessageA(w, WM_GETTEXT, sizeof t, reinterpret_cast<LPARAM>(t)));
         },
         invalid_window_handle},
        {"PostMessageA", [](HWND w) { return LONG_PTR{PostMessageA(w, WM_USER, 1, 2)}; },
         invalid_window_handle},
        {"SetScrollPos", [](HWND w) { return LONG_PTR{SetScrollPos(w, SB_CTL, 5, TRUE)}; },
         invalid_window_handle},
        {"GetScrollPos", [](HWND w) { return LONG_PTR{GetScrollPos(w, SB_HORZ)}; }, 0},
        // Wine: returns TRUE, last error 2.
        {"SetMenu", [](HWND w) { return LONG_PTR{SetMenu(w, nullptr)}; }, invalid_window_handle,
         true},
        {"GetMenu", [](HWND w) { return reinterpret_cast<LONG_PTR>(GetMenu(w)); },
         invalid_window_handle},
        {"GetDC", [](HWND w) { return reinterpret_cast<LONG_PTR>(GetDC(w)); }, 0},
        {"CreateWindowExA child of it",
         [](HWND w) { return reinterpret_cast<LONG_PTR>(make_child(w, "static", 1, 0, 0, 5, 5)); },
         invalid_window_handle},
        {"IsWindow", [](HWND w) { return LONG_PTR{IsWindow(w)}; }, 0},
    };
    return calls;
}

// The two kinds of bad window handle the parameterised test runs with.
enum class Origin { destroyed, never_made };

// For never_made, a fixed value is returned and nothing is created. For destroyed, the handle once
// named a real child and went away when its parent was destroyed, without a DestroyWindow call of
// its own.
HWND bad_window(Origin origin) {
    if (origin == Origin::never_made)
        return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x5A5A5A5A));
    const HWND top = make_top_window();
    const HWND child = make_child(top, "static", 9, 0, 0, 20, 20, SS_NOTIFY, "X");
    DestroyWindow(top);
    return child; // destroyed with its parent
}

// Lets googletest name the parameter in failure messages.
void PrintTo(Origin origin, std::ostream* stream) {
    *stream << (origin == Origin::destroyed ? "destroyed" : "never made");
}

class BadWindowHandles : public ::testing::TestWithParam<Origin> {};

TEST_P(BadWindowHandles, EveryCallFailsCleanly) {
    const HWND bad = bad_window(GetParam());
    const HWND live = make_top_window(); // the calls must not touch other windows
    // Delivers the creation messages of both windows before the log is cleared, so that afterwards
    // the log holds only what the bad calls caused.
    pump();
    clear_log();
    const bool on_wine = running_on_wine();
    for (const Call& c : window_calls()) {
        // Cleared first, so that an error left by an earlier row is not taken for this call's
        // error.
        SetLastError(0);
        const LONG_PTR result = c.call(bad);
        // Read at once, before any other call can replace it.
        const DWORD error = GetLastError();
        // The call still runs under Wine; only its checks are skipped.
        if (on_wine && c.wine_differs) continue;
        EXPECT_EQ(result, 0) << c.name;
        if (c.error != 0) {
            EXPECT_EQ(error, c.error) << c.name;
        }
    }
    // Pumps again so that anything posted, such as by PostMessageA, is delivered and logged.
    pump();
    for (const Message& message : message_log())
        ADD_FAILURE() << "reached a window: " << describe(message);
    // DestroyWindow and the other calls on the bad handle must not have destroyed this window.
    EXPECT_TRUE(IsWindow(live));
}

// The lambda gives each test name a Destroyed or NeverMade suffix.
INSTANTIATE_TEST_SUITE_P(Origins, BadWindowHandles,
                         ::testing::Values(Origin::destroyed, Origin::never_made),
                         [](const auto& info) {
                             return std::string(info.param == Origin::destroyed ? "Destroyed"
                                                                                : "NeverMade");
                         });

// Each call runs while the array is initialised, in listed order, with null passed directly. Only
// results are checked here, not last errors.
TEST(BadHandles, NullWindowIsRefusedToo) {
    const struct {
        const char* name;
        LONG_PTR result;
    } cases[] = {
        {"DestroyWindow", DestroyWindow(nullptr)},
        {"GetParent", reinterpret_cast<LONG_PTR>(GetParent(nullptr))},
        {"SetWindowTextA", SetWindowTextA(nullptr, "X")},
        {"GetWindowTextLengthA", GetWindowTextLengthA(nullptr)},
        {"SetPropA", SetPropA(nullptr, "pagestep", reinterpret_cast<HANDLE>(1))},
        {"GetPropA", reinterpret_cast<LONG_PTR>(GetPropA(nullptr, "pagestep"))},
        {"SetScrollPos", SetScrollPos(nullptr, SB_CTL, 3, TRUE)},
        {"MoveWindow", MoveWindow(nullptr, 0, 0, 10, 10, TRUE)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, 0) << c.name;
}

// A menu destroyed after creation and a never-created value must both be refused when appended to,
// inserted into, set as the menu bar or destroyed. A refused SetMenu leaves the window with no
// menu.
TEST(BadHandles, MenuCallsOnBadMenusFail) {
    const HWND top = make_top_window();
    const HMENU destroyed = CreatePopupMenu();
    ASSERT_TRUE(DestroyMenu(destroyed));
    const HMENU never_made = reinterpret_cast<HMENU>(static_cast<uintptr_t>(0x5A5A5A5A));
    for (HMENU bad : {destroyed, never_made}) {
        EXPECT_FALSE(AppendMenuA(bad, MF_STRING, 1, "X"));
        EXPECT_FALSE(InsertMenuA(bad, static_cast<UINT>(-1), MF_BYCOMMAND | MF_STRING, 1, "X"));
        EXPECT_FALSE(SetMenu(top, bad));
        EXPECT_EQ(GetMenu(top), nullptr);
        EXPECT_FALSE(DestroyMenu(bad));
    }
}

TEST(BadHandles, BadMenuHandleAsChildIdentifierIsJustANumber) {
    // For a child window the menu argument is its identifier, never a menu.
    const HWND top = make_top_window();
    // 0x5A5A goes in as the child's identifier, and both lookups by number must return it and the
    // child.
    const HWND child = make_child(top, "static", 0x5A5A, 0, 0, 10, 10);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetDlgCtrlID(child), 0x5A5A);
    EXPECT_EQ(GetDlgItem(top, 0x5A5A), child);
}

} // namespace
} // namespace conformance
