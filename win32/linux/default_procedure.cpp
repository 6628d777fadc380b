// Default message processing (DefWindowProcA, DefFrameProcA): closing, system commands, the
// system keys and the menu bar, non-client sizes and hit tests, erasing with the class brush,
// painting, window text, size limits and the WM_MOVE / WM_SIZE that follow a change of
// position.
#include <algorithm>
#include <cstring>

#include "win32/linux/key_state.h"
#include "win32/linux/menu_internal.h"
#include "win32/linux/window.h"
#include "win32/linux/window_class.h"
#include "win32/linux/window_geometry.h"
#include "win32/linux/window_internal.h"

namespace subset {
namespace {

// Width in pixels of the close-button band at the right end of the caption.
constexpr int caption_button_width = 45;

POINT point_of(LPARAM lParam) {
    // Going through SHORT makes points left of or above the screen origin negative: a low word of
    // 0xFFFF gives -1.
    return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

LRESULT hit_test(const Window& window, POINT point) {
    RECT outer = window_rect_on_screen(window);
    if (!PtInRect(&outer, point)) return HTNOWHERE;
    POINT origin = client_origin_on_screen(window);
    RECT client{origin.x, origin.y, origin.x + window.client_rect.right - window.client_rect.left,
                origin.y + window.client_rect.bottom - window.client_rect.top};
    if (PtInRect(&client, point)) return HTCLIENT;
    // For child windows, anything outside the client area counts as border, with no caption, menu
    // or sizing edges.
    if (window.parent) return HTBORDER;
    RECT insets = non_client_insets(window.style, window.extended_style, WindowLevel::top_level, 0);
    int frame = insets.left;
    // The menu bar is the band of menu_bar_height pixels just above the client area, across the
    // client's width.
    if (window.menu_bar_height > 0 && point.y >= client.top - window.menu_bar_height &&
        point.y < client.top && point.x >= client.left && point.x < client.right)
        return HTMENU;
    // WS_CAPTION is two bits, and both must be set.
    bool caption = (window.style & WS_CAPTION) == WS_CAPTION;
    if (caption && point.y >= outer.top + frame && point.y < outer.top + frame + caption_height &&
        point.x >= outer.left + frame && point.x < outer.right - frame) {
        // The rightmost 45 pixels inside the frame are the close button, and a square of
        // caption_height pixels at the left is the system menu; both need WS_SYSMENU.
        if ((window.style & WS_SYSMENU) && point.x >= outer.right - frame - caption_button_width)
            return HTCLOSE;
        if ((window.style & WS_SYSMENU) && point.x < outer.left + frame + caption_height)
            return HTSYSMENU;
        return HTCAPTION;
    }
    // Without a thick frame, the edges do not size the window.
    if (!(window.style & WS_THICKFRAME)) return HTBORDER;
    bool left = point.x < outer.left + frame;
    bool right = point.x >= outer.right - frame;
    bool top = point.y < outer.top + frame;
    bool bottom = point.y >= outer.bottom - frame;
    // Corners are tested first: a point in both the top and the left frame is HTTOPLEFT.
    if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    return HTBORDER;
}

LRESULT colour_defaults(HDC device_context, UINT message) {
    bool window_coloured = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    // Edit and list-box controls get the window colour, scroll bars their own colour, and all
    // others the button face.
    int background = window_coloured                   ? COLOR_WINDOW
                     : message == WM_CTLCOLORSCROLLBAR ? COLOR_SCROLLBAR
                                                       : COLOR_BTNFACE;
    if (device_context) {
        SetTextColor(device_context, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(device_context, GetSysColor(background));
    }
    // The brush is returned even when no device context was given; the colours are then not set.
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

LRESULT system_command(HWND handle, WPARAM wParam, LPARAM lParam) {
    // The low four bits are masked off, so the SC_MOUSEMENU + HTMENU that WM_NCLBUTTONDOWN sends
    // still matches SC_MOUSEMENU.
    switch (wParam & 0xFFF0) {
    case SC_CLOSE:
        SendMessageA(handle, WM_CLOSE, 0, 0);
        break;
    case SC_MOUSEMENU:
        menu_track_bar_click(handle, point_of(lParam));
        break;
    case SC_KEYMENU:
        // FIXME: there is no window menu: without a menu bar, and for Alt+Space, nothing is
        // selected (Windows selects the window menu).
        if (GetMenu(handle) && lParam != ' ')
            menu_track_keyboard(handle, static_cast<uint32_t>(lParam));
        break;
    case SC_MINIMIZE:
    case SC_MAXIMIZE:
    case SC_RESTORE:
        // Minimize, maximize and restore all just show the window normally.
        ShowWindow(handle, SW_SHOWNORMAL);
        break;
    default:
        break;
    }
    return 0;
}

// The system keys. Alt pressed arms the menu key, and pressed again while armed (held down)
// disarms it; any other key pressed with Alt disarms it, and Alt+F4 asks the window to close.
// F10 arms it too (Shift+F10 also asks for the context menu). Whichever key is let go next
// disarms it, and when that is the armed key itself, the menu bar is selected.
constexpr LPARAM alt_held_bit = LPARAM{1} << 29;

void system_key_down(HWND handle, WPARAM key, LPARAM lParam) {
    const HWND top = top_level_of(handle);
    if (lParam & alt_held_bit) {
        // Alt pressed while not armed arms the menu key, and Alt again while armed (auto-repeat)
        // disarms it; any other key pressed with Alt disarms it.
        arm_menu_key(key == VK_MENU && armed_menu_key() != MenuKey::alt ? MenuKey::alt
                                                                        : MenuKey::none);
        const Window* window = peek_window(top);
        const bool closes =
            window && window->window_class && !(window->window_class->style & CS_NOCLOSE);
        // Alt+F4 is refused when the class has CS_NOCLOSE. It is posted to the top-level window,
        // so it runs only after this message has returned.
        if (key == VK_F4 && closes) PostMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else if (key == VK_F10) {
        arm_menu_key(MenuKey::f10);
        if (GetKeyState(VK_SHIFT) < 0)
            SendMessageA(handle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(handle), -1);
    } else {
        arm_menu_key(MenuKey::none);
    }
}

void key_let_go(HWND handle, WPARAM key) {
    const MenuKey armed = armed_menu_key();
    // The key is disarmed first, so any release ends the arming whatever key it is. Alt pressed
    // and released with nothing in between sends SC_KEYMENU with lParam 0.
    arm_menu_key(MenuKey::none);
    if ((key == VK_MENU && armed == MenuKey::alt) || (key == VK_F10 && armed == MenuKey::f10))
        SendMessageA(top_level_of(handle), WM_SYSCOMMAND, SC_KEYMENU, 0);
}

// Alt+character: the menu item with that mnemonic (Tab and Escape are the window manager's).
void system_character(HWND handle, WPARAM character, LPARAM lParam) {
    // 0x1B is Escape.
    if ((lParam & alt_held_bit) && character != '\t' && character != 0x1B)
        SendMessageA(top_level_of(handle), WM_SYSCOMMAND, SC_KEYMENU,
                     static_cast<LPARAM>(character));
}

LRESULT set_text(Window& window, LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    // A null lParam clears the text.
    window.text = text ? text : "";
    // Only top-level windows have a display window whose title is set.
    if (!window.parent)
        display_window_titled(display_window_of(window.handle), window.text.c_str());
    return TRUE;
}

LRESULT get_text(const Window& window, WPARAM wParam, LPARAM lParam) {
    char* buffer = reinterpret_cast<char*>(lParam);
    if (!buffer || wParam == 0) return 0;
    // wParam counts the terminator: with a size of 5 and the text "Hello world", 4 characters are
    // copied and 4 is returned.
    size_t length = std::min<size_t>(window.text.size(), static_cast<size_t>(wParam) - 1);
    std::memcpy(buffer, window.text.data(), length);
    buffer[length] = '\0';
    return static_cast<LRESULT>(length);
}

void calculate_client(const Window& window, RECT* rect) {
    RECT insets = non_client_insets(window.style, window.extended_style,
                                    window.parent ? WindowLevel::child : WindowLevel::top_level,
                                    window.menu_bar_height);
    rect->left += insets.left;
    rect->top += insets.top;
    rect->right -= insets.right;
    rect->bottom -= insets.bottom;
    // The client rectangle is kept from inverting, so a window smaller than its frame gets an
    // empty client area.
    if (rect->right < rect->left) rect->right = rect->left;
    if (rect->bottom < rect->top) rect->bottom = rect->top;
}

} // namespace
} // namespace subset

using namespace subset;

LRESULT DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = find_window(handle);
    // Messages for an unknown handle return 0.
    if (!window) return 0;
    switch (message) {
    case WM_NCCREATE: {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        // Integer-resource names are not copied as text.
        if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName))
            window->text = create->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE:
        if (lParam) {
            // A nonzero wParam means lParam is an NCCALCSIZE_PARAMS whose first rectangle is
            // adjusted; otherwise lParam is the rectangle itself.
            RECT* rect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                : reinterpret_cast<RECT*>(lParam);
            calculate_client(*window, rect);
        }
        return 0;
    case WM_NCHITTEST:
        return hit_test(*window, point_of(lParam));
    case WM_PAINT: {
        PAINTSTRUCT paint;
        if (BeginPaint(handle, &paint)) EndPaint(handle, &paint);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = window->window_class ? window->window_class->background : nullptr;
        // Returns 0 (not erased) when the class has no brush or no device context was given.
        if (!brush || !wParam) return 0;
        RECT client;
        GetClientRect(handle, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        return 1;
    }
    case WM_CLOSE:
        DestroyWindow(handle);
        return 0;
    case WM_SYSCOMMAND:
        return system_command(handle, wParam, lParam);
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTMENU) {
            SendMessageA(handle, WM_SYSCOMMAND, SC_MOUSEMENU + HTMENU, lParam);
        } else if (wParam == HTCLOSE) {
            SendMessageA(handle, WM_SYSCOMMAND, SC_CLOSE, lParam);
        }
        return 0;
    case WM_SETTEXT:
        return set_text(*window, lParam);
    case WM_GETTEXT:
        return get_text(*window, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(window->text.size());
    case WM_WINDOWPOSCHANGING:
        if (lParam) apply_size_limits(*window, *reinterpret_cast<WINDOWPOS*>(lParam));
        return 0;
    case WM_WINDOWPOSCHANGED: {
        auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!position) return 0;
        RECT client = window->client_rect;
        if (!(position->flags & client_position_unchanged))
            SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
        // The window is looked up again because the WM_MOVE handler may have destroyed it.
        if (!(position->flags & client_size_unchanged) && peek_window(handle))
            SendMessageA(handle, WM_SIZE, SIZE_RESTORED,
                         MAKELPARAM(client.right - client.left, client.bottom - client.top));
        return 0;
    }
    case WM_MOUSEACTIVATE:
        if (window->style & WS_CHILD) {
            LRESULT answer = SendMessageA(window->parent, WM_MOUSEACTIVATE, wParam, lParam);
            // A nonzero answer from the parent wins; otherwise the window is activated.
            if (answer) return answer;
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR:
        if (window->style & WS_CHILD) {
            if (SendMessageA(window->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
            // The parent's handler may have destroyed this window, so the pointer is fetched
            // again, and FALSE is returned if the window is gone.
            if (!(window = peek_window(handle))) return FALSE;
        }
        if (LOWORD(lParam) == HTCLIENT && window->window_class && window->window_class->cursor) {
            SetCursor(window->window_class->cursor);
            return TRUE;
        }
        return FALSE;
    case WM_ACTIVATE:
        // Focus moves to the activated window unless it or one of its children already has it.
        if (LOWORD(wParam) != WA_INACTIVE && GetFocus() != handle && !IsChild(handle, GetFocus()))
            SetFocus(handle);
        return 0;
    case WM_NCACTIVATE:
        return TRUE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return colour_defaults(reinterpret_cast<HDC>(wParam), message);
    case WM_SYSKEYDOWN:
        system_key_down(handle, wParam, lParam);
        return 0;
    case WM_KEYDOWN:
        arm_menu_key(MenuKey::none);
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        key_let_go(handle, wParam);
        return 0;
    case WM_SYSCHAR:
        system_character(handle, wParam, lParam);
        return 0;
    case WM_RBUTTONUP: {
        POINT point = point_of(lParam);
        ClientToScreen(handle, &point);
        // Releasing the right button asks for the context menu at the release point, converted to
        // screen coordinates.
        SendMessageA(handle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(handle),
                     MAKELPARAM(point.x, point.y));
        return 0;
    }
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
        // Children pass these messages up to their parent and return its answer; top-level windows
        // drop them.
        if (window->style & WS_CHILD) return SendMessageA(window->parent, message, wParam, lParam);
        return 0;
    case WM_CANCELMODE:
        if (GetCapture() == handle) ReleaseCapture();
        return 0;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
        return -1;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_GETFONT:
        return 0;
    default:
        return 0;
    }
}

LRESULT DefFrameProcA(HWND handle, HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    // The client window argument is ignored.
    return DefWindowProcA(handle, message, wParam, lParam);
}
