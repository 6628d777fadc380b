// The test-support interface on Windows: input through SendInput, pixels through GetPixel (or
// a BitBlt of the whole client area), beeps and waits observed by rebinding this program's own
// imports of Beep, WaitMessage and MsgWaitForMultipleObjectsEx.
//
// Notes:
// - Mouse input moves the cursor with SetCursorPos (which makes a WM_MOUSEMOVE, as moving a
//   real mouse does) and presses buttons with SendInput. Both work under Wine's null display
//   driver. The system delivers input to whatever window is under the cursor, so programs
//   that inject input must not share a desktop with another such program at the same time.
// - request_close posts WM_SYSCOMMAND SC_CLOSE, which is what the caption's close button ends
//   in; the button's own tracking (WM_NCLBUTTONDOWN on HTCLOSE) is not reproduced.
// - menu_item_centre finds bar headings and entries of open drop-downs with GetMenuItemRect.
//   Windows lays a drop-down out only when it shows it, so for an entry of a closed one it
//   returns a placeholder point far off the screen that stands for the entry. A click at a
//   placeholder (and every click after it) waits in a queue and is made, one per wait, while
//   the menu session waits for input (WM_ENTERIDLE), at the entry's place by then. So a test
//   may click a heading and the entries below it in one go, as it would on the headless
//   backend. A placeholder whose menu is not open when its turn comes empties the queue.
// - The idle handler: calls of WaitMessage, and of MsgWaitForMultipleObjectsEx with no handles
//   and no time limit, made by this program (their imports are rebound) first ask, with a
//   zero-time MsgWaitForMultipleObjectsEx, whether the wait would block. That call applies the
//   caller's rule (WaitMessage's is input new since the queue was last looked at) and, like
//   the waits, does not count as a look. If it would block, the handler runs; if it still
//   would, the wait returns at once instead of hanging (WAIT_TIMEOUT for
//   MsgWaitForMultipleObjectsEx). In a menu session with nothing to do after the handler ran,
//   the menu is closed (EndMenu) for the same reason.
// - Beeps: the program's import of Beep is rebound to a recorder that then calls the real
//   Beep, so every Beep made by the program's own code is seen.
#include "win32/test_support.h"

#include <cstring>
#include <utility>

namespace test_support {
namespace {

// Process-wide because the rebound imports and the hook are process-wide.
std::vector<BeepRecord> beeps;
std::function<void()> idle_handler;
HHOOK idle_hook = nullptr;

// A menu item named before its drop-down was laid out.
struct MenuPlace {
    HWND window;
    HMENU menu;
    uint32_t position;
};
std::vector<MenuPlace> placeholders;
constexpr LONG placeholder_origin = -100000; // placeholder i is (origin - i, origin)

// A click waiting for the menu session: at a placeholder or at a screen point.
struct PendingClick {
    bool at_placeholder;
    size_t placeholder;
    POINT screen_point;
};
std::vector<PendingClick> pending_clicks; // oldest first

void click_now(POINT point);
bool open_menu_item_rect(const MenuPlace& place, RECT* rect);
bool make_pending_click();

using BeepFunction = BOOL(WINAPI*)(DWORD, DWORD);
using WaitMessageFunction = BOOL(WINAPI*)();
using WaitForMessagesFunction = DWORD(WINAPI*)(DWORD, const HANDLE*, DWORD, DWORD, DWORD);
BeepFunction system_beep = nullptr;
WaitMessageFunction system_wait_message = nullptr;
WaitForMessagesFunction system_wait_for_messages = nullptr;

// Replaces the address of `dll`!`function` in this executable's import table; returns the
// address it held, or null when the executable does not import it.
void* rebind_import(const char* dll, const char* function, void* replacement) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    auto* dos_header = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt_headers = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos_header->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt_headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) return nullptr;
    for (auto* descriptor =
             reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         descriptor->Name != 0; ++descriptor) {
        if (_stricmp(reinterpret_cast<const char*>(base + descriptor->Name), dll) != 0) continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            auto* by_name = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(by_name->Name), function) != 0) continue;
            DWORD protection = 0;
            VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), PAGE_READWRITE,
                           &protection);
            void* original = reinterpret_cast<void*>(slots->u1.Function);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), protection,
                           &protection);
            return original;
        }
    }
    return nullptr;
}

// True when a wait for `mask` with `flags` would block now. With no flags that is WaitMessage's
// rule: nothing has arrived since the queue was last looked at.
bool wait_would_block(DWORD mask = QS_ALLINPUT, DWORD flags = 0) {
    return system_wait_for_messages(0, nullptr, 0, mask, flags) == WAIT_TIMEOUT;
}

void run_idle_handler() {
    if (!idle_handler) return;
    auto handler = idle_handler; // the handler may replace itself
    handler();
}

BOOL WINAPI recording_beep(DWORD frequency, DWORD duration) {
    beeps.push_back({static_cast<uint32_t>(frequency), static_cast<uint32_t>(duration)});
    return system_beep ? system_beep(frequency, duration) : TRUE;
}

// Before a wait that would block: the clicks still pending, then the idle handler. True when
// the wait would still block after them.
bool idle_before_wait(DWORD mask, DWORD flags) {
    if (!wait_would_block(mask, flags)) return false;
    // Outside a menu session no placeholder can be resolved; plain clicks still can.
    while (!pending_clicks.empty() && !pending_clicks.front().at_placeholder)
        make_pending_click();
    pending_clicks.clear();
    if (wait_would_block(mask, flags)) run_idle_handler();
    return wait_would_block(mask, flags);
}

BOOL WINAPI waiting_with_idle_handler() {
    if (idle_before_wait(QS_ALLINPUT, 0)) return TRUE;
    return system_wait_message();
}

DWORD WINAPI waiting_for_messages_with_idle_handler(DWORD count, const HANDLE* handles,
                                                    DWORD milliseconds, DWORD mask, DWORD flags) {
    if (count == 0 && milliseconds == INFINITE && idle_before_wait(mask, flags))
        return WAIT_TIMEOUT;
    return system_wait_for_messages(count, handles, milliseconds, mask, flags);
}

// Makes the oldest pending click; false when there is none or it cannot be made.
bool make_pending_click() {
    if (pending_clicks.empty()) return false;
    const PendingClick click = pending_clicks.front();
    pending_clicks.erase(pending_clicks.begin());
    POINT point = click.screen_point;
    if (click.at_placeholder) {
        RECT rect;
        if (!open_menu_item_rect(placeholders[click.placeholder], &rect)) {
            pending_clicks.clear();
            return false;
        }
        point = POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    click_now(point);
    return true;
}

LRESULT CALLBACK menu_idle_hook(int code, WPARAM wparam, LPARAM lparam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lparam);
    if (code == HC_ACTION && sent->message == WM_ENTERIDLE && sent->wParam == MSGF_MENU) {
        if (!make_pending_click()) run_idle_handler();
        if (wait_would_block()) EndMenu();
    }
    return CallNextHookEx(idle_hook, code, wparam, lparam);
}

void ensure_menu_idle_hook() {
    if (!idle_hook) {
        idle_hook =
            SetWindowsHookExA(WH_CALLWNDPROC, &menu_idle_hook, nullptr, GetCurrentThreadId());
    }
}

// Rebinds the imports before the first test runs.
const bool imports_rebound = [] {
    system_beep = reinterpret_cast<BeepFunction>(
        rebind_import("kernel32.dll", "Beep", reinterpret_cast<void*>(&recording_beep)));
    system_wait_message = reinterpret_cast<WaitMessageFunction>(rebind_import(
        "user32.dll", "WaitMessage", reinterpret_cast<void*>(&waiting_with_idle_handler)));
    if (!system_wait_message) system_wait_message = &WaitMessage;
    system_wait_for_messages = reinterpret_cast<WaitForMessagesFunction>(
        rebind_import("user32.dll", "MsgWaitForMultipleObjectsEx",
                      reinterpret_cast<void*>(&waiting_for_messages_with_idle_handler)));
    if (!system_wait_for_messages) system_wait_for_messages = &MsgWaitForMultipleObjectsEx;
    return true;
}();

POINT screen_point_of(HWND window, int x, int y) {
    POINT point{x, y};
    ClientToScreen(window, &point);
    return point;
}

DWORD button_flag(MouseButton button, bool down) {
    switch (button) {
    case MouseButton::left:
        return down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    case MouseButton::right:
        return down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
    case MouseButton::middle:
        return down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP;
    }
    return 0;
}

enum class KeyMotion { down, up };

void send_key(uint32_t virtual_key, KeyMotion motion) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(virtual_key);
    if (motion == KeyMotion::up) input.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof(INPUT));
}

void send_button(MouseButton button, bool down) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = button_flag(button, down);
    SendInput(1, &input, sizeof(INPUT));
}

void press_at_screen(POINT point, MouseButton button, bool down) {
    SetCursorPos(point.x, point.y);
    send_button(button, down);
}

void click_now(POINT point) {
    press_at_screen(point, MouseButton::left, true);
    press_at_screen(point, MouseButton::left, false);
}

// A click now, or queued behind the clicks already waiting for the menu session.
void click_in_turn(POINT point) {
    const LONG index = placeholder_origin - point.x;
    const bool at_placeholder = point.y == placeholder_origin && index >= 0 &&
                                static_cast<size_t>(index) < placeholders.size();
    if (!at_placeholder && pending_clicks.empty()) {
        click_now(point);
        return;
    }
    ensure_menu_idle_hook();
    pending_clicks.push_back(
        {at_placeholder, static_cast<size_t>(at_placeholder ? index : 0), point});
}

// True when `menu` is `root` or a drop-down reached from it.
bool reaches(HMENU root, HMENU menu) {
    if (!root) return false;
    if (root == menu) return true;
    const int count = GetMenuItemCount(root);
    for (int i = 0; i < count; ++i) {
        if (reaches(GetSubMenu(root, i), menu)) return true;
    }
    return false;
}

// The screen rectangle of an item of the window's bar or of an open drop-down. For a
// drop-down the window must be null: Windows then finds the menu's own window, whereas a
// window given here would place the item relative to that window.
bool open_menu_item_rect(const MenuPlace& place, RECT* rect) {
    const HWND owner = GetMenu(place.window) == place.menu ? place.window : nullptr;
    if (!GetMenuItemRect(owner, place.menu, place.position, rect)) return false;
    return rect->right > rect->left && rect->bottom > rect->top;
}

} // namespace

void mouse_move(HWND window, int x, int y) {
    const POINT point = screen_point_of(window, x, y);
    SetCursorPos(point.x, point.y);
}

void mouse_down(HWND window, int x, int y, MouseButton button) {
    press_at_screen(screen_point_of(window, x, y), button, true);
}

void mouse_up(HWND window, int x, int y, MouseButton button) {
    press_at_screen(screen_point_of(window, x, y), button, false);
}

void click(HWND window, int x, int y) {
    click_in_turn(screen_point_of(window, x, y));
}

void click_screen(int x, int y) {
    click_in_turn(POINT{x, y});
}

// Keys go to the window with the focus, as a person's do, whatever window is named.
void key_press(HWND window, uint32_t virtual_key) {
    key_down(window, virtual_key);
    key_up(window, virtual_key);
}

void key_down(HWND, uint32_t virtual_key) {
    send_key(virtual_key, KeyMotion::down);
}

void key_up(HWND, uint32_t virtual_key) {
    send_key(virtual_key, KeyMotion::up);
}

void request_close(HWND top_level_window) {
    PostMessageA(top_level_window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

bool menu_item_centre(HWND window, HMENU menu, uint32_t position, POINT* screen_point) {
    const HMENU bar = GetMenu(window);
    const int count = GetMenuItemCount(menu);
    if (!reaches(bar, menu) || count < 0 || position >= static_cast<uint32_t>(count)) return false;
    const MenuPlace place{window, menu, position};
    RECT rect;
    if (open_menu_item_rect(place, &rect)) {
        *screen_point = POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        return true;
    }
    if (menu == bar) return false;
    placeholders.push_back(place);
    *screen_point =
        POINT{placeholder_origin - static_cast<LONG>(placeholders.size() - 1), placeholder_origin};
    return true;
}

bool menu_open() {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & GUI_INMENUMODE) != 0;
}

uint32_t read_pixel(HWND window, int x, int y) {
    HDC device_context = GetDC(window);
    if (!device_context) return CLR_INVALID;
    const COLORREF colour = GetPixel(device_context, x, y);
    ReleaseDC(window, device_context);
    return colour;
}

ClientPixels capture_client(HWND window) {
    ClientPixels captured;
    RECT client{};
    if (!GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) return captured;
    const int width = client.right;
    const int height = client.bottom;
    HDC window_context = GetDC(window);
    if (!window_context) return captured;
    // A top-down 32-bit section: its rows lie in memory as they lie on the screen.
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC memory_context = CreateCompatibleDC(window_context);
    HBITMAP section = CreateDIBSection(window_context, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (memory_context && section && bits) {
        HGDIOBJ previous = SelectObject(memory_context, section);
        if (BitBlt(memory_context, 0, 0, width, height, window_context, 0, 0, SRCCOPY)) {
            GdiFlush();
            captured.width = width;
            captured.height = height;
            captured.pixels.resize(static_cast<size_t>(width) * height);
            const auto* source = static_cast<const uint32_t*>(bits);
            // The section holds 0x00RRGGBB; a colour reference is 0x00BBGGRR.
            for (size_t i = 0; i < captured.pixels.size(); ++i) {
                const uint32_t pixel = source[i];
                captured.pixels[i] = (pixel & 0xFF) << 16 | (pixel & 0xFF00) | (pixel >> 16 & 0xFF);
            }
        }
        SelectObject(memory_context, previous);
    }
    if (section) DeleteObject(section);
    if (memory_context) DeleteDC(memory_context);
    ReleaseDC(window, window_context);
    return captured;
}

std::vector<BeepRecord> take_beeps() {
    return std::exchange(beeps, {});
}

void set_idle_handler(std::function<void()> handler) {
    (void)imports_rebound;
    idle_handler = std::move(handler);
    if (idle_handler) ensure_menu_idle_hook();
}

} // namespace test_support
