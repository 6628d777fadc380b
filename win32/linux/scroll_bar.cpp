// Scroll positions and ranges of the built-in "ScrollBar" control (SB_CTL) and of a window's
// own scroll bars (SB_HORZ, SB_VERT), and the control's painting and clicks.
//
// Notes: the control is drawn as a track with a thumb, without arrows' artwork. A click on the
// first or last 17 pixels (where the arrows are) is a line step, elsewhere a page step towards
// the click; dragging the thumb is not offered.
#include "win32/linux/scroll_bar.h"

#include <algorithm>
#include <cstdint>

#include "win32/linux/system.h"
#include "win32/linux/window.h"
#include "win32/linux/window_class.h"
#include "win32/linux/window_internal.h"

namespace subset {
namespace {

// Each arrow button is as long as the bar is wide.
constexpr int arrow_size = scroll_bar_width;

// Recognises the control by its class's window procedure, so any class using scroll_bar_procedure
// counts, whatever the class is called.
bool is_scroll_bar_control(const Window& window) {
    return window.window_class && window.window_class->procedure == scroll_bar_procedure;
}

// The state of one bar of a window, or null (last error ERROR_NO_SCROLLBARS) when it has none.
ScrollState* bar_of(HWND handle, int bar) {
    Window* window = find_window(handle);
    if (!window) return nullptr;
    ScrollState* state = nullptr;
    // SB_CTL on a window that is not the control gives null with ERROR_NO_SCROLLBARS. An unknown
    // bar code gives null with ERROR_INVALID_PARAMETER.
    switch (bar) {
    case SB_CTL:
        state = is_scroll_bar_control(*window) ? &window->control_bar : nullptr;
        break;
    // A window's own bars keep a position even while they are not shown.
    case SB_HORZ:
        state = &window->horizontal_bar;
        break;
    case SB_VERT:
        state = &window->vertical_bar;
        break;
    default:
        set_last_error(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!state) set_last_error(ERROR_NO_SCROLLBARS);
    return state;
}

// The greatest position the bar may take: when there is a page, the last page must fit, so the
// result is maximum - (page - 1), never below minimum. For example, range 0..99 with page 10 gives
// 90, page 0 gives 99, and range 0..5 with page 10 gives max(0, -4) = 0.
int highest_position(const ScrollState& state) {
    int page = state.page > 0 ? static_cast<int>(state.page) - 1 : 0;
    return std::max(state.minimum, state.maximum - page);
}

void redraw_bar(HWND handle, int bar) {
    // Only the control repaints itself here. A window's own bars are not invalidated by this
    // function.
    if (bar == SB_CTL) InvalidateRect(handle, nullptr, TRUE);
}

// Gives a window a bar it did not have (as SetScrollRange and SetScrollInfo do).
ScrollState* make_bar(HWND handle, int bar) {
    Window* window = find_window(handle);
    if (!window) return nullptr;
    // For SB_HORZ or SB_VERT, the bar is marked as existing. If the style lacked WS_HSCROLL or
    // WS_VSCROLL, the bit is added and SetWindowPos with SWP_FRAMECHANGED has the frame
    // recomputed.
    if (bar == SB_CTL) return bar_of(handle, bar);
    if (bar != SB_HORZ && bar != SB_VERT) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    ScrollState& state = bar == SB_HORZ ? window->horizontal_bar : window->vertical_bar;
    DWORD style_bit = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    state.exists = true;
    if (!(window->style & style_bit)) {
        window->style |= style_bit;
        SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        // SetWindowPos sends messages that can run application code and destroy the window. So the
        // record is looked up again, and the bar is taken from the fresh record rather than from
        // the reference taken before.
        window = peek_window(handle);
        if (!window) return nullptr;
    }
    return bar == SB_HORZ ? &window->horizontal_bar : &window->vertical_bar;
}

void paint(HWND handle) {
    PAINTSTRUCT paint_record;
    HDC device_context = BeginPaint(handle, &paint_record);
    if (!device_context) return;
    Window* window = peek_window(handle);
    HBRUSH brush = nullptr;
    // The parent may supply the brush through WM_CTLCOLORSCROLLBAR. A null answer, or no parent,
    // falls back to the system scroll-bar colour.
    if (window && window->parent) {
        brush = reinterpret_cast<HBRUSH>(SendMessageA(window->parent, WM_CTLCOLORSCROLLBAR,
                                                      reinterpret_cast<WPARAM>(device_context),
                                                      reinterpret_cast<LPARAM>(handle)));
    }
    if (!brush) brush = GetSysColorBrush(COLOR_SCROLLBAR);
    // Looked up again because the parent's colour handler may have destroyed the control. In that
    // case only EndPaint runs.
    if ((window = peek_window(handle))) {
        RECT client;
        GetClientRect(handle, &client);
        FillRect(device_context, &client, brush);
        const ScrollState& state = window->control_bar;
        bool vertical = (window->style & SBS_VERT) != 0;
        int length = vertical ? client.bottom : client.right;
        // The track is the length less both arrow areas. The thumb is the track times page over
        // the range size, at least 8 pixels and at most the track. With no page it is as long as
        // an arrow. For example, a track of 160 with range 0..99 and page 10 gives 160*10/100 =
        // 16.
        int track = std::max(0, length - 2 * arrow_size);
        int span = std::max(1, highest_position(state) - state.minimum);
        int thumb = std::min(
            track, std::max(8, state.page ? static_cast<int>(
                                                track * static_cast<int>(state.page) /
                                                std::max(1, state.maximum - state.minimum + 1))
                                          : arrow_size));
        // The free part of the track (track - thumb) is shared out in proportion to where position
        // lies between minimum and highest_position. A span of at least 1 avoids division by zero.
        // For example, track 160, thumb 16 and position 45 of 0..90 put the thumb at arrow_size +
        // 144*45/90 = arrow_size + 72.
        int offset = arrow_size + (track - thumb) * (state.position - state.minimum) / span;
        RECT thumb_rect = vertical ? RECT{0, offset, client.right, offset + thumb}
                                   : RECT{offset, 0, offset + thumb, client.bottom};
        FillRect(device_context, &thumb_rect, GetSysColorBrush(COLOR_BTNSHADOW));
    }
    EndPaint(handle, &paint_record);
}

void click(HWND handle, LPARAM lParam) {
    Window* window = peek_window(handle);
    if (!window || !window->parent) return;
    bool vertical = (window->style & SBS_VERT) != 0;
    RECT client;
    GetClientRect(handle, &client);
    // Client coordinates are signed 16-bit values, so the cast keeps a click left of or above the
    // control negative. Such a click falls below arrow_size and counts as the first arrow.
    int where = vertical ? static_cast<SHORT>(HIWORD(lParam)) : static_cast<SHORT>(LOWORD(lParam));
    int length = vertical ? client.bottom : client.right;
    WORD request;
    if (where < arrow_size) {
        request = SB_LINEUP;
    } else if (where >= length - arrow_size) {
        request = SB_LINEDOWN;
    } else {
        const ScrollState& state = window->control_bar;
        int track = std::max(1, length - 2 * arrow_size);
        int span = std::max(1, highest_position(state) - state.minimum);
        // Here the position is mapped across the whole track. A click before that point is a page
        // up, and at or after it a page down.
        int thumb_at = arrow_size + track * (state.position - state.minimum) / span;
        request = where < thumb_at ? SB_PAGEUP : SB_PAGEDOWN;
    }
    HWND parent = window->parent;
    UINT message = vertical ? WM_VSCROLL : WM_HSCROLL;
    SendMessageA(parent, message, MAKEWPARAM(request, 0), reinterpret_cast<LPARAM>(handle));
    // The request is followed by SB_ENDSCROLL, but only if the parent survived the first message.
    if (peek_window(parent))
        SendMessageA(parent, message, MAKEWPARAM(SB_ENDSCROLL, 0),
                     reinterpret_cast<LPARAM>(handle));
}

} // namespace

LRESULT CALLBACK scroll_bar_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = find_window(handle);
    if (!window) return 0;
    ScrollState& state = window->control_bar;
    switch (message) {
    case WM_CREATE:
        // The control starts from a default-initialised state, marked as existing.
        state = ScrollState{};
        state.exists = true;
        return 0;
    case WM_PAINT:
        paint(handle);
        return 0;
    case WM_ERASEBKGND:
        // Painting fills the whole client area itself, so erasing is reported as done.
        return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        click(handle, lParam);
        return 0;
    case SBM_GETPOS:
        return state.position;
    case SBM_SETPOS:
        return SetScrollPos(handle, SB_CTL, static_cast<int>(wParam), static_cast<BOOL>(lParam));
    case SBM_GETRANGE:
        // When non-zero, wParam and lParam point at ints that receive the minimum and maximum.
        if (wParam) *reinterpret_cast<int*>(wParam) = state.minimum;
        if (lParam) *reinterpret_cast<int*>(lParam) = state.maximum;
        return 0;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        // The position from before the change is returned, while SetScrollRange may clamp it into
        // the new range.
        LRESULT previous = state.position;
        SetScrollRange(handle, SB_CTL, static_cast<int>(wParam), static_cast<int>(lParam),
                       message == SBM_SETRANGEREDRAW);
        return previous;
    }
    case SBM_SETSCROLLINFO:
        return SetScrollInfo(handle, SB_CTL, reinterpret_cast<LPCSCROLLINFO>(lParam),
                             static_cast<BOOL>(wParam));
    case SBM_GETSCROLLINFO:
        return GetScrollInfo(handle, SB_CTL, reinterpret_cast<LPSCROLLINFO>(lParam));
    default:
        return DefWindowProcA(handle, message, wParam, lParam);
    }
}

} // namespace subset

using namespace subset;

int GetScrollPos(HWND handle, int bar) {
    ScrollState* state = bar_of(handle, bar);
    return state ? state->position : 0;
}

int SetScrollPos(HWND handle, int bar, int position, BOOL redraw) {
    ScrollState* state = bar_of(handle, bar);
    if (!state) return 0;
    int previous = state->position;
    // For example, with range 0..99 and page 10, asking for 120 stores 90 and returns the old
    // position.
    state->position = std::clamp(position, state->minimum, highest_position(*state));
    if (redraw) redraw_bar(handle, bar);
    return previous;
}

BOOL GetScrollRange(HWND handle, int bar, LPINT minimum, LPINT maximum) {
    ScrollState* state = bar_of(handle, bar);
    // Both outputs read 0 when the window has no such bar, and the result says whether a bar was
    // found.
    if (minimum) *minimum = state ? state->minimum : 0;
    if (maximum) *maximum = state ? state->maximum : 0;
    return state != nullptr;
}

BOOL SetScrollRange(HWND handle, int bar, int minimum, int maximum, BOOL redraw) {
    // A reversed range is refused before make_bar, so a failing call does not give the window a
    // bar.
    if (minimum > maximum) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ScrollState* state = make_bar(handle, bar);
    if (!state) return FALSE;
    state->minimum = minimum;
    state->maximum = maximum;
    // Narrowing the range pulls the position inside it. For example, position 50 with a new range
    // of 0..20 and no page becomes 20.
    state->position = std::clamp(state->position, state->minimum, highest_position(*state));
    if (redraw) redraw_bar(handle, bar);
    return TRUE;
}

int SetScrollInfo(HWND handle, int bar, LPCSCROLLINFO info, BOOL redraw) {
    if (!info) return 0;
    ScrollState* state = make_bar(handle, bar);
    if (!state) return 0;
    if (info->fMask & SIF_RANGE) {
        state->minimum = info->nMin;
        // An nMax below nMin is raised to nMin, giving a range of one value.
        state->maximum = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE) state->page = info->nPage;
    // A page is at most the whole range.
    const int64_t whole = int64_t{state->maximum} - state->minimum + 1;
    if (static_cast<int64_t>(state->page) > whole) state->page = static_cast<UINT>(whole);
    if (info->fMask & SIF_POS) state->position = info->nPos;
    // The position is clamped once range and page are settled, whether or not SIF_POS was given,
    // and the new position is returned.
    state->position = std::clamp(state->position, state->minimum, highest_position(*state));
    if (redraw) redraw_bar(handle, bar);
    return state->position;
}

BOOL GetScrollInfo(HWND handle, int bar, LPSCROLLINFO info) {
    if (!info) return FALSE;
    ScrollState* state = bar_of(handle, bar);
    if (!state) return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = state->minimum;
        info->nMax = state->maximum;
    }
    if (info->fMask & SIF_PAGE) info->nPage = state->page;
    if (info->fMask & SIF_POS) info->nPos = state->position;
    // There is no thumb dragging, so the track position always equals the position.
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = state->position;
    return TRUE;
}

BOOL ShowScrollBar(HWND handle, int bar, BOOL show) {
    if (bar == SB_BOTH)
        return ShowScrollBar(handle, SB_HORZ, show) && ShowScrollBar(handle, SB_VERT, show);
    Window* window = find_window(handle);
    if (!window) return FALSE;
    // The control is shown or hidden as a window, and the comma expression always yields TRUE.
    if (bar == SB_CTL) return ShowWindow(handle, show ? SW_SHOW : SW_HIDE), TRUE;
    DWORD style_bit = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    // Showing adds the style bit and changes the frame through make_bar. Hiding only clears the
    // bit and changes the frame, leaving the bar's range, position and exists flag as they are.
    if (show) {
        make_bar(handle, bar);
    } else if (window->style & style_bit) {
        window->style &= ~style_bit;
        SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    return TRUE;
}
