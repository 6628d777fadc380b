// The recording window class, the recording pump and the ordered-message matcher.
#include "tests/win32/conformance/recorder.h"

#include <cstdio>
#include <utility>

namespace conformance {
namespace {

// Process-wide, as the window procedure that fills it has no context of its own.
std::vector<Message> log_of_this_process;
// Empty until set_answer fills it. An empty function makes the procedure go straight to
// DefWindowProcA.
Answer current_answer;

LRESULT CALLBACK recording_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Logs before asking the answer, so answered messages appear in the log too.
    log_of_this_process.push_back({Seen::received, window, message, wparam, lparam});
    if (current_answer) {
        if (std::optional<LRESULT> answer = current_answer(window, message, wparam, lparam)) {
            return *answer;
        }
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

// Compares only where the message was seen, which window and which message, ignoring parameters.
// relevant() uses it to pick the messages under test.
bool same_kind(const Message& message, const Expected& expected) {
    return message.seen == expected.seen && message.window == expected.window &&
           message.message == expected.message;
}

// Parameters count only when the expectation gives them, so an empty wparam or lparam matches any
// value.
bool matches(const Message& message, const Expected& expected) {
    return same_kind(message, expected) &&
           (!expected.wparam || *expected.wparam == message.wparam) &&
           (!expected.lparam || *expected.lparam == message.lparam);
}

std::string name_of(UINT message) {
    static const struct {
        UINT number;
        const char* name;
    } names[] = {
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_PAINT, "WM_PAINT"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_NCCREATE, "WM_NCCREATE"},
        {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_COMMAND, "WM_COMMAND"},
        {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
        {WM_INITMENU, "WM_INITMENU"},
        {WM_INITMENUPOPUP, "WM_INITMENUPOPUP"},
        {WM_MENUSELECT, "WM_MENUSELECT"},
        {WM_CTLCOLORSTATIC, "WM_CTLCOLORSTATIC"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
        {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
        {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
        {WM_ENTERMENULOOP, "WM_ENTERMENULOOP"},
        {WM_EXITMENULOOP, "WM_EXITMENULOOP"},
        {WM_USER, "WM_USER"},
        {WM_KEYDOWN, "WM_KEYDOWN"},
        {WM_KEYUP, "WM_KEYUP"},
        {WM_CHAR, "WM_CHAR"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
        {WM_NCACTIVATE, "WM_NCACTIVATE"},
        {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
        {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
        {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
    };
    // Linear lookup. An unlisted number is printed in hex, padded to at least four digits, for
    // example 0x000F.
    for (const auto& entry : names) {
        if (entry.number == message) return entry.name;
    }
    char text[32];
    std::snprintf(text, sizeof text, "0x%04X", message);
    return text;
}

std::string describe_parts(Seen seen, HWND window, UINT message, const std::string& wparam,
                           const std::string& lparam) {
    char window_text[32];
    std::snprintf(window_text, sizeof window_text, "%p", static_cast<void*>(window));
    // "peeked" is padded to the width of "received " so the lines of a failure listing line up.
    return std::string(seen == Seen::received ? "received " : "peeked   ") + window_text + " " +
           name_of(message) + " (" + wparam + ", " + lparam + ")";
}

std::string number(unsigned long long value) {
    char text[32];
    // No padding here, for example 10 gives "0xA".
    std::snprintf(text, sizeof text, "0x%llX", value);
    return text;
}

std::string describe(const Expected& expected) {
    return describe_parts(
        expected.seen, expected.window, expected.message,
        expected.wparam ? number(*expected.wparam) : "any",
        expected.lparam ? number(static_cast<unsigned long long>(*expected.lparam)) : "any");
}

} // namespace

std::vector<Message>& message_log() {
    return log_of_this_process;
}
void clear_log() {
    log_of_this_process.clear();
}
void set_answer(Answer answer) {
    current_answer = std::move(answer);
}

std::string describe(const Message& message) {
    return describe_parts(message.seen, message.window, message.message, number(message.wparam),
                          number(static_cast<unsigned long long>(message.lparam)));
}

const char* recording_class() {
    // The lambda runs on the first call only, so the class is registered once per process, and
    // every call returns the same name.
    static const char* const name = [] {
        WNDCLASSEXA window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = &recording_procedure;
        window_class.hInstance = GetModuleHandleA(nullptr);
        window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        // A system colour index plus one, used as the class background brush.
        window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        window_class.lpszClassName = "ConformanceRecorder";
        RegisterClassExA(&window_class);
        return "ConformanceRecorder";
    }();
    return name;
}

HWND make_top_window(int left, int top, int width, int height, HMENU menu) {
    return CreateWindowExA(0, recording_class(), "Conformance", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                           left, top, width, height, nullptr, menu, GetModuleHandleA(nullptr),
                           nullptr);
}

HWND make_child(HWND parent, const char* class_name, int id, int left, int top, int width,
                int height, DWORD style, const char* text) {
    // Child windows take their control id in the menu argument, hence the cast of `id` to HMENU.
    return CreateWindowExA(0, class_name, text, WS_CHILD | WS_VISIBLE | style, left, top, width,
                           height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleA(nullptr), nullptr);
}

void pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        // Logged as peeked before dispatch, so each dispatched message to a recording window shows
        // up twice, peeked then received. Messages posted by TranslateMessage are picked up
        // because the loop runs until the queue is empty.
        log_of_this_process.push_back(
            {Seen::peeked, message.hwnd, message.message, message.wParam, message.lParam});
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

std::vector<Message> relevant(const std::vector<Message>& log,
                              const std::vector<Expected>& expected) {
    std::vector<Message> kept;
    for (const Message& message : log) {
        // The break keeps a message once, even when several expectations share its kind. The log
        // order is kept.
        for (const Expected& wanted : expected) {
            if (same_kind(message, wanted)) {
                kept.push_back(message);
                break;
            }
        }
    }
    return kept;
}

std::string mismatch(const std::vector<Message>& log, const std::vector<Expected>& expected) {
    const std::vector<Message> kept = relevant(log, expected);
    // The lists match when they have the same length and each kept message matches the expectation
    // at the same index. For example, expecting WM_CREATE then WM_SIZE against a log of
    // WM_NCCREATE, WM_CREATE, WM_SIZE keeps the last two and returns an empty string.
    bool same = kept.size() == expected.size();
    for (size_t i = 0; same && i < kept.size(); ++i)
        same = matches(kept[i], expected[i]);
    if (same) return {};
    std::string text = "expected, in this order:\n";
    for (const Expected& wanted : expected)
        text += "  " + describe(wanted) + "\n";
    text += "but the messages under test were:\n";
    for (const Message& message : kept)
        text += "  " + describe(message) + "\n";
    return text;
}

bool running_on_wine() {
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    // Only a process under Wine finds this export in ntdll. Builds not for Windows always answer
    // false.
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

std::optional<Size> last_size(HWND window, size_t from) {
    std::optional<Size> size;
    const std::vector<Message>& log = log_of_this_process;
    // Later entries overwrite earlier ones, so the last WM_SIZE wins. For example, lparam
    // 0x00C80140 gives width 320 and height 200. If none is found, the result is nullopt.
    for (size_t i = from; i < log.size(); ++i) {
        if (log[i].seen == Seen::received && log[i].window == window && log[i].message == WM_SIZE) {
            size = Size{LOWORD(log[i].lparam), HIWORD(log[i].lparam)};
        }
    }
    return size;
}

} // namespace conformance
