// What the conformance tests share: a window class whose procedure records every message it
// receives, a message pump that records what PeekMessageA returns, and a matcher of ordered
// message lists that ignores the messages a test is not about.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "win32/test_support.h"
#include "win32/win32_api.h"

namespace conformance {

enum class Seen {
    received, // the recording window procedure was called with it (sent or dispatched)
    peeked,   // PeekMessageA returned it to the pump
};

struct Message {
    Seen seen;
    HWND window;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

// One expected message; an empty parameter matches any value.
struct Expected {
    Seen seen;
    HWND window;
    UINT message;
    std::optional<WPARAM> wparam = std::nullopt;
    std::optional<LPARAM> lparam = std::nullopt;
};

// The log of this process (each test runs in a process of its own).
std::vector<Message>& message_log();
void clear_log();

// Answers a received message instead of DefWindowProcA when it returns a value.
using Answer = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
void set_answer(Answer answer);

// The recording class, registered on first use: its procedure logs, asks the answer, then
// calls DefWindowProcA. Background COLOR_BTNFACE + 1.
const char* recording_class();

// A visible, captioned top-level window of the recording class with its top left corner at
// screen point (left, top).
HWND make_top_window(int left = 100, int top = 100, int width = 300, int height = 200,
                     HMENU menu = nullptr);
// A visible child window of class `class_name`.
HWND make_child(HWND parent, const char* class_name, int id, int left, int top, int width,
                int height, DWORD style = 0, const char* text = "");

// Peeks, logs, translates and dispatches until PeekMessageA finds nothing.
void pump();

// The messages of `log` whose (seen, window, message) appears in `expected`, in order.
std::vector<Message> relevant(const std::vector<Message>& log,
                              const std::vector<Expected>& expected);
// Empty when `log`, less the messages not under test, is exactly `expected`; otherwise
// both lists in words.
std::string mismatch(const std::vector<Message>& log, const std::vector<Expected>& expected);

// A message's number (the message numbers of the tests first), for readable failures.
std::string describe(const Message& message);

// True when the program runs under Wine (which the Windows build's tests stand on).
bool running_on_wine();

// The client size that a WM_SIZE carries.
struct Size {
    int width;
    int height;
    friend bool operator==(const Size&, const Size&) = default;
};
// The last WM_SIZE received by `window` since `from` (an index into the log), if any.
std::optional<Size> last_size(HWND window, size_t from = 0);

} // namespace conformance
