// The built-in "Static" control: text aligned left, centred or right, plain rectangles and
// frames; with SS_NOTIFY it takes clicks and reports STN_CLICKED / STN_DBLCLK to its parent.
// Each paint asks the parent for its colours with exactly one WM_CTLCOLORSTATIC.
//
// Notes: a new text or font marks the control for repainting; it is painted with the next
// WM_PAINT, not at once. Icons, bitmaps and owner-drawn statics paint only their background.
#include "win32/linux/static_control.h"

#include <array>

#include "win32/linux/window.h"

namespace subset {
namespace {

// The value returned for WM_GETDLGCODE.
constexpr LRESULT static_dialog_code = 0x0100; // DLGC_STATIC

// Gathered once by paint and handed to the chosen painter. The style is read before the parent's
// colour message, so painters work from the style as it was at that point.
struct PaintContext {
    HWND window;
    HDC device_context;
    RECT client;
    HBRUSH brush;
    DWORD style;
};

void paint_text(const PaintContext& context) {
    // The background is always filled first, even when there is no text to draw.
    FillRect(context.device_context, &context.client, context.brush);
    Window* window = peek_window(context.window);
    if (!window || window->text.empty()) return;
    UINT format = DT_EXPANDTABS;
    // SS_CENTER and SS_RIGHT wrap words, SS_SIMPLE and SS_LEFTNOWORDWRAP draw one line, and
    // SS_LEFT wraps at the left.
    switch (context.style & SS_TYPEMASK) {
    case SS_CENTER:
        format |= DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        format |= DT_RIGHT | DT_WORDBREAK;
        break;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
        format |= DT_LEFT | DT_SINGLELINE;
        break;
    default:
        format |= DT_LEFT | DT_WORDBREAK;
        break;
    }
    if (context.style & SS_NOPREFIX) format |= DT_NOPREFIX;
    // SS_CENTERIMAGE turns any alignment into one vertically centred line, dropping word wrap.
    if (context.style & SS_CENTERIMAGE)
        format = (format & ~static_cast<UINT>(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;
    // The ellipsis bits are compared as a whole, so only the exact SS_ENDELLIPSIS value adds an
    // end ellipsis. Path and word ellipsis add none.
    if ((context.style & SS_WORDELLIPSIS) == SS_ENDELLIPSIS) format |= DT_END_ELLIPSIS;
    // The control's font is selected only when one is set, and the previous font is restored
    // afterwards. Without one, the device context's current font is used.
    HGDIOBJ previous_font =
        window->font ? SelectObject(context.device_context, window->font) : nullptr;
    // Otherwise the text colour stays as the WM_CTLCOLORSTATIC handler left it.
    if (window->style & WS_DISABLED)
        SetTextColor(context.device_context, GetSysColor(COLOR_GRAYTEXT));
    RECT area = context.client;
    std::string text = window->text; // the control may change while text is drawn
    DrawTextA(context.device_context, text.c_str(), -1, &area, format);
    if (previous_font) SelectObject(context.device_context, previous_font);
}

void fill_system(const PaintContext& context, int colour_index) {
    FillRect(context.device_context, &context.client, GetSysColorBrush(colour_index));
}

void frame_system(const PaintContext& context, int colour_index) {
    // The interior gets the background brush. Then four one-pixel strips along the top, bottom,
    // left and right edges form the border.
    FillRect(context.device_context, &context.client, context.brush);
    HBRUSH edge = GetSysColorBrush(colour_index);
    const RECT& r = context.client;
    RECT sides[4] = {{r.left, r.top, r.right, r.top + 1},
                     {r.left, r.bottom - 1, r.right, r.bottom},
                     {r.left, r.top, r.left + 1, r.bottom},
                     {r.right - 1, r.top, r.right, r.bottom}};
    for (const RECT& side : sides)
        FillRect(context.device_context, &side, edge);
}

void paint_background_only(const PaintContext& context) {
    FillRect(context.device_context, &context.client, context.brush);
}

using PaintFunction = void (*)(const PaintContext&);

// How each static type (the style's low five bits) paints.
constexpr std::array<PaintFunction, 19> painters = {
    paint_text,                                                        // SS_LEFT
    paint_text,                                                        // SS_CENTER
    paint_text,                                                        // SS_RIGHT
    paint_background_only,                                             // SS_ICON
    [](const PaintContext& c) { fill_system(c, COLOR_WINDOWFRAME); },  // SS_BLACKRECT
    [](const PaintContext& c) { fill_system(c, COLOR_BTNSHADOW); },    // SS_GRAYRECT
    [](const PaintContext& c) { fill_system(c, COLOR_WINDOW); },       // SS_WHITERECT
    [](const PaintContext& c) { frame_system(c, COLOR_WINDOWFRAME); }, // SS_BLACKFRAME
    [](const PaintContext& c) { frame_system(c, COLOR_BTNSHADOW); },   // SS_GRAYFRAME
    [](const PaintContext& c) { frame_system(c, COLOR_WINDOW); },      // SS_WHITEFRAME
    paint_background_only,                                             // SS_USERITEM
    paint_text,                                                        // SS_SIMPLE
    paint_text,                                                        // SS_LEFTNOWORDWRAP
    paint_background_only,                                             // SS_OWNERDRAW
    paint_background_only,                                             // SS_BITMAP
    paint_background_only,                                             // SS_ENHMETAFILE
    [](const PaintContext& c) { frame_system(c, COLOR_BTNSHADOW); },   // SS_ETCHEDHORZ
    [](const PaintContext& c) { frame_system(c, COLOR_BTNSHADOW); },   // SS_ETCHEDVERT
    [](const PaintContext& c) { frame_system(c, COLOR_BTNSHADOW); },   // SS_ETCHEDFRAME
};

void paint(HWND handle) {
    PAINTSTRUCT paint_record;
    HDC device_context = BeginPaint(handle, &paint_record);
    if (!device_context) return;
    Window* window = peek_window(handle);
    if (!window) {
        EndPaint(handle, &paint_record);
        return;
    }
    // Parent and style are copied before WM_CTLCOLORSTATIC, whose handler may change or destroy
    // the control.
    HWND parent = window->parent;
    DWORD style = window->style;
    HBRUSH brush = nullptr;
    if (parent) {
        brush = reinterpret_cast<HBRUSH>(SendMessageA(parent, WM_CTLCOLORSTATIC,
                                                      reinterpret_cast<WPARAM>(device_context),
                                                      reinterpret_cast<LPARAM>(handle)));
    }
    // When the parent answers with no brush, or there is no parent, default handling supplies one.
    // This way the parent still gets exactly one colour message per paint.
    if (!brush) {
        brush = reinterpret_cast<HBRUSH>(DefWindowProcA(parent ? parent : handle, WM_CTLCOLORSTATIC,
                                                        reinterpret_cast<WPARAM>(device_context),
                                                        reinterpret_cast<LPARAM>(handle)));
    }
    // If the control was destroyed during the colour message, only EndPaint runs.
    if (peek_window(handle)) {
        PaintContext context{handle, device_context, RECT{}, brush, style};
        GetClientRect(handle, &context.client);
        size_t type = style & SS_TYPEMASK;
        // Types 0 to 18 index the table, and any larger type paints its background only.
        PaintFunction painter = type < painters.size() ? painters[type] : paint_background_only;
        painter(context);
    }
    EndPaint(handle, &paint_record);
}

void notify_parent(const Window& window, WORD code) {
    // Only an SS_NOTIFY static with a parent notifies. The identifier is cut to 16 bits to fit the
    // low word of wParam.
    if (!(window.style & SS_NOTIFY) || !window.parent) return;
    SendMessageA(window.parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(window.identifier), code),
                 reinterpret_cast<LPARAM>(window.handle));
}

} // namespace

LRESULT CALLBACK static_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = find_window(handle);
    if (!window) return 0;
    switch (message) {
    case WM_NCHITTEST:
        // Without SS_NOTIFY the control is transparent to hit tests, so mouse input passes to what
        // lies beneath. With it, clicks reach the cases below.
        return (window->style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
        notify_parent(*window, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK:
        notify_parent(*window, STN_DBLCLK);
        return 0;
    case WM_ENABLE:
        // The parent learns of the change, and a repaint is queued so the text turns grey or back.
        notify_parent(*window, wParam ? STN_ENABLE : STN_DISABLE);
        InvalidateRect(handle, nullptr, TRUE);
        return 0;
    case WM_PAINT:
        paint(handle);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETTEXT: {
        // Default handling stores the text, and the repaint happens on the next WM_PAINT.
        LRESULT result = DefWindowProcA(handle, message, wParam, lParam);
        InvalidateRect(handle, nullptr, TRUE);
        return result;
    }
    case WM_SETFONT:
        // Only the handle is stored. The low word of lParam asks for a repaint.
        window->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam)) InvalidateRect(handle, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(window->font);
    case WM_GETDLGCODE:
        return static_dialog_code;
    case STM_SETICON:
    case STM_GETICON:
    case STM_SETIMAGE:
    case STM_GETIMAGE:
        // No image is kept, so these answer 0.
        return 0;
    default:
        return DefWindowProcA(handle, message, wParam, lParam);
    }
}

} // namespace subset
