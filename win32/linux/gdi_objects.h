// The GDI object table shared by the GDI source files: brushes, fonts and device contexts
// behind handles that detect stale and never-made values.
#pragma once

#include <cstdint>

#include "font/font_face.h"
#include "win32/linux/gdi_internal.h"
#include "win32/linux/handle_table.h"

namespace gdi {

// GDI objects are kinds of the subset's one handle table.
using ObjectKind = subset::HandleKind;

struct DeviceContextState {
    DeviceContextTarget target;
    COLORREF background_colour = 0x00FFFFFF;
    COLORREF text_colour = 0;
    int background_mode = 2; // OPAQUE
    HGDIOBJ font = nullptr;  // null: the default font
    HGDIOBJ brush = nullptr; // null: the default (white) brush
    RECT drawn{0, 0, 0, 0};
};

// The live brush colour, or false.
bool brush_colour(HGDIOBJ brush, COLORREF* colour);
// The face of a font handle; null handle or stale handle gives the default face.
font::Face& face_of(HGDIOBJ font);
font::Face& default_face();
// The state of a live device context, or null.
DeviceContextState* device_context(HDC handle);
// The same for drawing: null too when the window it drew into is gone.
DeviceContextState* drawing_context(HDC handle);

// The effective clip rect of a context in framebuffer pixels (within the framebuffer).
RECT clip_of(const DeviceContextState& state);
// Adds a framebuffer rect to what the context has drawn.
void note_drawn(DeviceContextState& state, const RECT& rect);

// Pixel size of the default dialog font.
constexpr int default_pixel_size = 12;

} // namespace gdi
