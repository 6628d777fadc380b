// Opening, centring, moving and sizing top-level windows.
#include "toolkit/top_windows.h"

#include <cstdio>
#include <ctime>

#include "toolkit/registry.h"
#include "toolkit/top_windows_internal.h"
#include "toolkit/window_procedure.h"
#include "win32/portable.h"

namespace {

// Process-wide: it numbers the class names of all windows, so no two classes share a name.
TopWindowState state;

// "hh:mm:ss" of the local time, or nothing when the time cannot be read.
std::string time_of_day() {
    const std::time_t now = state.clock ? state.clock() : std::time(nullptr);
    if (now == static_cast<std::time_t>(-1)) return std::string();
    std::tm local = {};
    if (!local_time(&now, &local)) return std::string();
    char text[16] = {};
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return std::string(text);
}

void report_failed_registration(DWORD error) {
    // The line ends in a carriage return and a line feed.
    std::printf("RegisterClassEx() failed, error: %lu%s", static_cast<unsigned long>(error),
                console_line_end);
    std::fflush(stdout);
}

} // namespace

TopWindowState& top_window_state() {
    return state;
}

HWND open_top_window(const std::string& title, int32_t x, int32_t y, int32_t width, int32_t height,
                     uint32_t style, uint32_t extended_style) {
    ++state.opened;
    ensure_registry();
    // The name goes into the list before registration, so a failure still leaves it there.
    registry_append_text(class_list, "CLASSCLASS_" + time_of_day() + std::to_string(state.opened));
    const RegistryNode* name = registry_find(class_list, state.opened);
    const char* class_name = name == nullptr ? "" : name->text.c_str();

    WNDCLASSEXA window_class = {};
    window_class.cbSize = sizeof window_class;
    window_class.style = CS_VREDRAW | CS_HREDRAW | CS_OWNDC;
    window_class.lpfnWndProc = window_procedure_address();
    window_class.cbClsExtra = 0;
    window_class.cbWndExtra = 0;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    window_class.hbrBackground = handle_of<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszMenuName = nullptr;
    window_class.lpszClassName = class_name;
    window_class.hIconSm = window_class.hIcon;
    if ((RegisterClassExA(&window_class) & 0xFFFF) == 0) {
        report_failed_registration(GetLastError());
        return nullptr;
    }
    HWND window = CreateWindowExA(extended_style, class_name, title.c_str(), style, x, y, width,
                                  height, nullptr, nullptr, nullptr, nullptr);
    set_current_window(window);
    return window;
}

int32_t centre_on_screen(HWND window) {
    RECT outer = {};
    GetWindowRect(window, &outer);
    const int32_t width = outer.right - outer.left;
    const int32_t height = outer.bottom - outer.top;
    const int32_t screen_height = GetSystemMetrics(SM_CYSCREEN);
    const int32_t screen_width = GetSystemMetrics(SM_CXSCREEN);
    // Each value is halved on its own, by an arithmetic shift (toward minus infinity).
    const int32_t x = (screen_width >> 1) - (width >> 1);
    const int32_t y = (screen_height >> 1) - (height >> 1);
    return MoveWindow(window, x, y, width, height, TRUE);
}

int32_t move_and_size_window(HWND window, int32_t x, int32_t y, int32_t width, int32_t height) {
    RECT outer = {};
    GetWindowRect(window, &outer);
    if (x == keep_value) x = outer.left;
    if (y == keep_value) y = outer.top;
    if (width == keep_value) width = outer.right - outer.left;
    if (height == keep_value) height = outer.bottom - outer.top;
    return MoveWindow(window, x, y, width, height, TRUE);
}
