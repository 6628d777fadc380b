// GDI objects of the Linux Win32 subset: brushes, fonts, stock objects, system colours and
// device contexts, with their handle table.
//
// Notes: handles are values of the subset's one handle table (slot, kind, generation), so a
// deleted or never-made handle is refused rather than followed. Stock objects and system-colour
// brushes are never deleted; DeleteObject on them succeeds and does nothing. Every stock font is
// the one sans-serif face at the size of a dialog font (Windows' SYSTEM_FONT is a larger raster
// font).
#include "win32/linux/gdi_objects.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "win32/declarations/gdi.h"

namespace gdi {
namespace {

// A brush, a font or a device context: which one is the kind of its handle.
struct Object {
    // Set only through Lifetime::permanent; DeleteObject then reports success without removing the
    // object, so stock and system-colour handles stay valid for the life of the process.
    bool permanent = false; // stock objects and system-colour brushes
    // Used only by brushes; make_brush stores it with the top byte cleared.
    COLORREF colour = 0;
    // Used only by fonts: the key is kept, and face_of turns it into a face on each lookup.
    font::FaceKey face{};
    // Used only by device contexts. Every Object carries all three payloads, and the kind in its
    // handle decides which one is read.
    DeviceContextState device_context{};
};

// One table per process, as GDI objects are per process on Windows.
struct Table {
    // Holds brushes, fonts and device contexts, each handle carrying its kind, so a lookup of one
    // kind refuses a handle of another.
    subset::HandleTable<Object> objects;
    // Filled on first request by GetStockObject and indexed by its argument; an entry with no case
    // there stays null.
    HGDIOBJ stock[DC_BRUSH + 1]{};
    // Indexed by system-colour index and filled on first request by GetSysColorBrush.
    HBRUSH system_brushes[COLOR_MENUBAR + 1]{};
};

// A function-local static, built on first use.
Table& table() {
    static Table objects;
    return objects;
}

// handle_value turns values above 31 bits into 0, and the kind-checked find gives null when the
// kind differs, so asking for a brush with a font handle fails.
Object* find(const void* handle, ObjectKind kind) {
    return table().objects.find(subset::handle_value(handle), kind);
}

// Makes a new object; returns its handle, or null when the table is full.
// Whether DeleteObject may delete the object: stock objects and system-colour brushes stay.
enum class Lifetime { deletable, permanent };

// Copies `contents` into a new heap object. When the table is full, insert gives 0, so the handle
// returned is null.
void* make(ObjectKind kind, const Object& contents) {
    const uint32_t value = table().objects.insert(kind, std::make_unique<Object>(contents));
    return reinterpret_cast<void*>(static_cast<uintptr_t>(value));
}

// remove ignores a stale value, and the object it hands back is destroyed right here.
void release(const void* handle) {
    table().objects.remove(subset::handle_value(handle));
}

// Clearing the top byte means, for example, that 0x01FF0000 is stored and reported as 0x00FF0000.
HBRUSH make_brush(COLORREF colour, Lifetime lifetime) {
    Object contents;
    contents.colour = colour & 0x00FFFFFF;
    contents.permanent = lifetime == Lifetime::permanent;
    return static_cast<HBRUSH>(make(ObjectKind::brush, contents));
}

HFONT make_font(const font::FaceKey& key, Lifetime lifetime) {
    Object contents;
    contents.face = key;
    contents.permanent = lifetime == Lifetime::permanent;
    return static_cast<HFONT>(make(ObjectKind::font, contents));
}

// The Windows 10 default colour scheme.
constexpr COLORREF system_colours[COLOR_MENUBAR + 1] = {
    RGB(200, 200, 200), // COLOR_SCROLLBAR
    RGB(0, 0, 0),       // COLOR_BACKGROUND
    RGB(153, 180, 209), // COLOR_ACTIVECAPTION
    RGB(191, 205, 219), // COLOR_INACTIVECAPTION
    RGB(240, 240, 240), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(100, 100, 100), // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(0, 0, 0),       // COLOR_CAPTIONTEXT
    RGB(180, 180, 180), // COLOR_ACTIVEBORDER
    RGB(244, 247, 252), // COLOR_INACTIVEBORDER
    RGB(171, 171, 171), // COLOR_APPWORKSPACE
    RGB(0, 120, 215),   // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(240, 240, 240), // COLOR_BTNFACE
    RGB(160, 160, 160), // COLOR_BTNSHADOW
    RGB(109, 109, 109), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(0, 0, 0),       // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    RGB(105, 105, 105), // COLOR_3DDKSHADOW
    RGB(227, 227, 227), // COLOR_3DLIGHT
    RGB(0, 0, 0),       // COLOR_INFOTEXT
    RGB(255, 255, 225), // COLOR_INFOBK
    RGB(0, 0, 0),       // (unused index 25)
    RGB(0, 102, 204),   // COLOR_HOTLIGHT
    RGB(185, 209, 234), // COLOR_GRADIENTACTIVECAPTION
    RGB(215, 228, 242), // COLOR_GRADIENTINACTIVECAPTION
    RGB(0, 120, 215),   // COLOR_MENUHILIGHT
    RGB(240, 240, 240), // COLOR_MENUBAR
};

// Index 25 has a slot in system_colours but is refused here, so GetSysColor gives 0 and
// GetSysColorBrush gives null for it.
bool is_system_colour(int index) {
    return index >= 0 && index <= COLOR_MENUBAR && index != 25;
}

} // namespace

// Takes only real brush handles; system-colour index values are handled by gdi_brush_colour.
bool brush_colour(HGDIOBJ brush, COLORREF* colour) {
    const Object* object = find(brush, ObjectKind::brush);
    if (object == nullptr) return false;
    *colour = object->colour;
    return true;
}

font::Face& default_face() {
    return font::face_for(font::FaceKey{default_pixel_size});
}

// A stale or deleted font handle, such as one deleted while still selected into a context, falls
// back to the default face, so text still draws.
font::Face& face_of(HGDIOBJ font_handle) {
    const Object* object = find(font_handle, ObjectKind::font);
    return object == nullptr ? default_face() : font::face_for(object->face);
}

DeviceContextState* device_context(HDC handle) {
    Object* object = find(handle, ObjectKind::device_context);
    return object == nullptr ? nullptr : &object->device_context;
}

// Null after gdi_forget_framebuffer, even though the handle still passes device_context, so state
// setters keep working while drawing stops.
DeviceContextState* drawing_context(HDC handle) {
    DeviceContextState* state = device_context(handle);
    return state == nullptr || state->target.framebuffer == nullptr ? nullptr : state;
}

// For example, clip {-10, -5, 50, 40} on a 32 by 24 framebuffer becomes {0, 0, 32, 24}.
RECT clip_of(const DeviceContextState& state) {
    const Framebuffer* framebuffer = state.target.framebuffer;
    if (framebuffer == nullptr) return RECT{0, 0, 0, 0};
    const RECT whole{0, 0, framebuffer->width, framebuffer->height};
    RECT clip;
    IntersectRect(&clip, &state.target.clip, &whole);
    return clip;
}

// Grows the bounds to cover both rects: from {10, 10, 20, 20}, adding {30, 5, 40, 15} gives {10,
// 5, 40, 20}.
void note_drawn(DeviceContextState& state, const RECT& rect) {
    UnionRect(&state.drawn, &state.drawn, &rect);
}

} // namespace gdi

using gdi::ObjectKind;

// Colours, mode, font and brush come from the initialisers of DeviceContextState, and the drawn
// bounds start empty.
HDC gdi_create_device_context(const DeviceContextTarget& target) {
    if (target.framebuffer == nullptr) return nullptr;
    gdi::Object contents;
    contents.device_context.target = target;
    return static_cast<HDC>(gdi::make(ObjectKind::device_context, contents));
}

// Walks every live object, not only contexts of one window. Matching contexts keep their handles,
// and only their framebuffer pointer is cleared.
void gdi_forget_framebuffer(const Framebuffer* framebuffer) {
    gdi::table().objects.for_each([&](ObjectKind kind, gdi::Object& object) {
        if (kind == ObjectKind::device_context &&
            object.device_context.target.framebuffer == framebuffer)
            object.device_context.target.framebuffer = nullptr;
    });
}

// The kind check comes first so that a brush or font handle passed here gives FALSE instead of
// being removed.
BOOL gdi_release_device_context(HDC device_context) {
    if (gdi::find(device_context, ObjectKind::device_context) == nullptr) return FALSE;
    gdi::release(device_context);
    return TRUE;
}

// Reading and resetting together means each drawn area is reported once; a second call with
// nothing drawn in between gives the empty rect.
RECT gdi_take_drawn_bounds(HDC device_context) {
    gdi::DeviceContextState* state = gdi::device_context(device_context);
    if (state == nullptr) return RECT{0, 0, 0, 0};
    const RECT drawn = state->drawn;
    state->drawn = RECT{0, 0, 0, 0};
    return drawn;
}

bool gdi_is_device_context(HDC device_context) {
    return gdi::device_context(device_context) != nullptr;
}

// For example, COLOR_WINDOW + 1 is the value 6, which reads system_colours[5], white. Real handles
// never fall in this small range, because their kind bits are never zero.
bool gdi_brush_colour(HBRUSH brush, COLORREF* colour) {
    // A system-colour index + 1 stands for that colour wherever a brush is taken.
    const auto value = reinterpret_cast<uintptr_t>(brush);
    if (value >= 1 && value <= COLOR_MENUBAR + 1 &&
        gdi::is_system_colour(static_cast<int>(value) - 1)) {
        *colour = gdi::system_colours[value - 1];
        return true;
    }
    return gdi::brush_colour(brush, colour);
}

HBRUSH WINAPI CreateSolidBrush(COLORREF colour) {
    return gdi::make_brush(colour, gdi::Lifetime::deletable);
}

// Only brushes and fonts are deleted here, so a device context handle gives FALSE. A deleted font
// still selected into a context is then read through face_of's fallback.
BOOL WINAPI DeleteObject(HGDIOBJ object) {
    const gdi::Object* found = gdi::find(object, ObjectKind::brush);
    if (found == nullptr) found = gdi::find(object, ObjectKind::font);
    if (found == nullptr) return FALSE;
    if (!found->permanent) gdi::release(object);
    return TRUE;
}

// Each index makes its object once, and later calls give the same cached handle.
HGDIOBJ WINAPI GetStockObject(int object) {
    if (object < 0 || object > DC_BRUSH) return nullptr;
    gdi::Table& objects = gdi::table();
    HGDIOBJ& stock = objects.stock[object];
    if (stock != nullptr) return stock;
    switch (object) {
    case WHITE_BRUSH:
        stock = gdi::make_brush(RGB(255, 255, 255), gdi::Lifetime::permanent);
        break;
    case LTGRAY_BRUSH:
        stock = gdi::make_brush(RGB(192, 192, 192), gdi::Lifetime::permanent);
        break;
    case GRAY_BRUSH:
        stock = gdi::make_brush(RGB(128, 128, 128), gdi::Lifetime::permanent);
        break;
    case DKGRAY_BRUSH:
        stock = gdi::make_brush(RGB(64, 64, 64), gdi::Lifetime::permanent);
        break;
    case BLACK_BRUSH:
        stock = gdi::make_brush(RGB(0, 0, 0), gdi::Lifetime::permanent);
        break;
    case DC_BRUSH:
        stock = gdi::make_brush(RGB(255, 255, 255), gdi::Lifetime::permanent);
        break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT:
        // Each font index gets its own handle, but all of them name the same face.
        stock = gdi::make_font(font::FaceKey{gdi::default_pixel_size}, gdi::Lifetime::permanent);
        break;
    default:
        // FIXME: NULL_BRUSH (HOLLOW_BRUSH), the stock pens and the default palette give NULL
        // here; Windows gives objects for them.
        break;
    }
    return stock;
}

// Only the height, weight, italic and underline fields shape the face; the other LOGFONTA fields,
// including the face name, do not affect it.
HFONT WINAPI CreateFontIndirectA(const LOGFONTA* logical_font) {
    if (logical_font == nullptr) return nullptr;
    font::FaceKey key;
    const LONG height = logical_font->lfHeight;
    if (height < 0) {
        key.pixel_size = -height; // the em height
    } else if (height > 0) {
        // Positive heights are scaled down, so 16 gives (1600 + 58) / 116, which is 14.
        key.pixel_size = std::max<LONG>(1, (height * 100 + 58) / 116); // the cell height
    } else {
        key.pixel_size = gdi::default_pixel_size;
    }
    // A request of -1000 is capped to 400; a height of 0 has already become the default 12.
    key.pixel_size = std::min(key.pixel_size, 400);
    // FW_SEMIBOLD is 600, so a weight of 600 or more selects the bold face and FW_NORMAL (400)
    // does not.
    key.bold = logical_font->lfWeight >= FW_SEMIBOLD;
    key.italic = logical_font->lfItalic != 0;
    key.underline = logical_font->lfUnderline != 0;
    return gdi::make_font(key, gdi::Lifetime::deletable);
}

HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight,
                         DWORD italic, DWORD underline, DWORD strike_out, DWORD char_set,
                         DWORD out_precision, DWORD clip_precision, DWORD quality,
                         DWORD pitch_and_family, LPCSTR face_name) {
    // Zero-initialising the struct, with strncpy limited to LF_FACESIZE - 1 bytes, leaves the last
    // byte of the face name as its terminator.
    LOGFONTA logical_font{};
    logical_font.lfHeight = height;
    logical_font.lfWidth = width;
    logical_font.lfEscapement = escapement;
    logical_font.lfOrientation = orientation;
    logical_font.lfWeight = weight;
    logical_font.lfItalic = static_cast<BYTE>(italic);
    logical_font.lfUnderline = static_cast<BYTE>(underline);
    logical_font.lfStrikeOut = static_cast<BYTE>(strike_out);
    logical_font.lfCharSet = static_cast<BYTE>(char_set);
    logical_font.lfOutPrecision = static_cast<BYTE>(out_precision);
    logical_font.lfClipPrecision = static_cast<BYTE>(clip_precision);
    logical_font.lfQuality = static_cast<BYTE>(quality);
    logical_font.lfPitchAndFamily = static_cast<BYTE>(pitch_and_family);
    if (face_name != nullptr) {
        std::strncpy(logical_font.lfFaceName, face_name, LF_FACESIZE - 1);
    }
    return CreateFontIndirectA(&logical_font);
}

// An out-of-range index or index 25 gives 0, the same value as black.
DWORD WINAPI GetSysColor(int index) {
    return gdi::is_system_colour(index) ? gdi::system_colours[index] : 0;
}

// Made once per index, permanent, and the same handle on every later call.
HBRUSH WINAPI GetSysColorBrush(int index) {
    if (!gdi::is_system_colour(index)) return nullptr;
    HBRUSH& brush = gdi::table().system_brushes[index];
    if (brush == nullptr)
        brush = gdi::make_brush(gdi::system_colours[index], gdi::Lifetime::permanent);
    return brush;
}

// Fonts are tried before brushes. Any other handle, stale or of another kind, gives null and
// leaves the context unchanged.
HGDIOBJ WINAPI SelectObject(HDC device_context, HGDIOBJ object) {
    gdi::DeviceContextState* state = gdi::device_context(device_context);
    if (state == nullptr) return nullptr;
    if (gdi::find(object, ObjectKind::font) != nullptr) {
        // A context that has never had a font selected reports the stock SYSTEM_FONT handle as the
        // previous one, making it if needed.
        HGDIOBJ previous = state->font != nullptr ? state->font : GetStockObject(SYSTEM_FONT);
        state->font = object;
        return previous;
    }
    if (gdi::find(object, ObjectKind::brush) != nullptr) {
        HGDIOBJ previous = state->brush != nullptr ? state->brush : GetStockObject(WHITE_BRUSH);
        state->brush = object;
        return previous;
    }
    return nullptr;
}

// Uses device_context, not drawing_context, so this still works after the framebuffer is
// forgotten.
COLORREF WINAPI SetBkColor(HDC device_context, COLORREF colour) {
    gdi::DeviceContextState* state = gdi::device_context(device_context);
    if (state == nullptr) return CLR_INVALID;
    const COLORREF previous = state->background_colour;
    state->background_colour = colour & 0x00FFFFFF;
    return previous;
}

COLORREF WINAPI GetBkColor(HDC device_context) {
    const gdi::DeviceContextState* state = gdi::device_context(device_context);
    return state == nullptr ? CLR_INVALID : state->background_colour;
}

COLORREF WINAPI SetTextColor(HDC device_context, COLORREF colour) {
    gdi::DeviceContextState* state = gdi::device_context(device_context);
    if (state == nullptr) return CLR_INVALID;
    const COLORREF previous = state->text_colour;
    state->text_colour = colour & 0x00FFFFFF;
    return previous;
}

COLORREF WINAPI GetTextColor(HDC device_context) {
    const gdi::DeviceContextState* state = gdi::device_context(device_context);
    return state == nullptr ? CLR_INVALID : state->text_colour;
}

// A mode other than TRANSPARENT or OPAQUE gives 0 and leaves the current mode unchanged.
int WINAPI SetBkMode(HDC device_context, int mode) {
    gdi::DeviceContextState* state = gdi::device_context(device_context);
    if (state == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    const int previous = state->background_mode;
    state->background_mode = mode;
    return previous;
}

int WINAPI GetBkMode(HDC device_context) {
    const gdi::DeviceContextState* state = gdi::device_context(device_context);
    return state == nullptr ? 0 : state->background_mode;
}
