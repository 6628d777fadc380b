// System services of the subset: metrics, standard icons and cursors, the module handle, the
// last-error number, Beep, Sleep, and the common controls' initialisation.
//
// Notes: only the standard icons and cursors exist; resources of the program's own module are
// not found. The common controls themselves are not provided: programs register stand-in
// classes under their names where they need them.
#include "win32/linux/system.h"

#include <chrono>
#include <thread>

#include "win32/linux/menu_internal.h"
#include "win32/linux/window_internal.h"

namespace subset {
namespace {

// Per thread, as on Windows.
thread_local DWORD last_error = 0;

constexpr uintptr_t module_handle_value = 0x00400000;
constexpr uintptr_t standard_resource_base = 0x00010000;

bool is_standard_resource(LPCSTR name) {
    if (!IS_INTRESOURCE(name)) return false;
    WORD identifier = LOWORD(name);
    return (identifier >= 32512 && identifier <= 32518) ||
           (identifier >= 32640 && identifier <= 32651);
}

} // namespace

void set_last_error(DWORD error) {
    last_error = error;
}

} // namespace subset

using namespace subset;

DWORD GetLastError(void) {
    return last_error;
}

void SetLastError(DWORD error) {
    last_error = error;
}

int GetSystemMetrics(int index) {
    SIZE screen = screen_size();
    int frame = frame_thickness;
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXVIRTUALSCREEN:
        return screen.cx;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
        return screen.cy;
    case SM_CYFULLSCREEN:
        return screen.cy - caption_height;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
        return scroll_bar_width;
    case SM_CYCAPTION:
        return caption_height;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return fixed_frame_thickness;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CYMENU:
        return menu_bar_height;
    case SM_MOUSEPRESENT:
        return 1;
    case SM_SWAPBUTTON:
        return 0;
    case SM_CXMIN:
    case SM_CXMINTRACK:
        return 136;
    case SM_CYMIN:
    case SM_CYMINTRACK:
        return 39;
    case SM_CXSIZE:
        return 36;
    case SM_CYSIZE:
        return 22;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return frame / 2;
    case SM_CXPADDEDBORDER:
        return frame - frame / 2;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYSMCAPTION:
        return caption_height;
    // The largest a window is held to: the screen with SM_CXFRAME (the sizing frame's outer
    // part) on each side, and 4 pixels more. Centred on the screen, such a window keeps its menu
    // bar and client area within it.
    case SM_CXMAXTRACK:
        return screen.cx + 2 * GetSystemMetrics(SM_CXFRAME) + 4;
    case SM_CYMAXTRACK:
        return screen.cy + 2 * GetSystemMetrics(SM_CYFRAME) + 4;
    case SM_CXMAXIMIZED:
        return screen.cx + 2 * frame;
    case SM_CYMAXIMIZED:
        return screen.cy + 2 * frame;
    case SM_CMONITORS:
        return 1;
    default:
        return 0;
    }
}

HICON LoadIconA(HINSTANCE, LPCSTR name) {
    if (!is_standard_resource(name)) {
        set_last_error(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HICON>(standard_resource_base | LOWORD(name));
}

HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) {
    if (!is_standard_resource(name)) {
        set_last_error(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HCURSOR>(standard_resource_base | 0x8000 | LOWORD(name));
}

HMODULE GetModuleHandleA(LPCSTR module_name) {
    if (module_name == nullptr) return reinterpret_cast<HMODULE>(module_handle_value);
    set_last_error(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

BOOL Beep(DWORD frequency, DWORD duration) {
    if (frequency < 37 || frequency > 32767) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    display_beep(frequency, duration);
    return TRUE;
}

void Sleep(DWORD milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void InitCommonControls(void) {}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
