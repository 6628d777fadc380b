// Device contexts over a window's framebuffer, for the rest of the Linux Win32 subset
// (BeginPaint, GetDC, WM_ERASEBKGND, the static control, the menus).
#pragma once

#include <cstddef>
#include <cstdint>

#include "display/framebuffer.h"
#include "win32/win32_api.h"

// Where a device context draws. Logical point (0, 0) of the context is framebuffer pixel
// `origin`; nothing is drawn outside `clip`, given in framebuffer pixels (it is further
// clipped to the framebuffer itself). For a window's client area the origin is the client
// area's top left in the framebuffer and the clip is the client area (or the paint rect).
struct DeviceContextTarget {
    Framebuffer* framebuffer = nullptr;
    POINT origin{0, 0};
    RECT clip{0, 0, 0, 0};
};

// A new device context with the defaults a fresh Windows DC has: background colour white,
// text colour black, background mode OPAQUE, the system font selected. The framebuffer
// must outlive the context. Returns NULL when `target.framebuffer` is null.
HDC gdi_create_device_context(const DeviceContextTarget& target);

// Called before a framebuffer goes away: contexts still drawing into it draw nothing from now
// on (a program may keep a DC of a window that was destroyed meanwhile).
void gdi_forget_framebuffer(const Framebuffer* framebuffer);

// Ends a context made by gdi_create_device_context; its handle is invalid afterwards.
// FALSE for a bad handle. Objects selected into it are not deleted (as on Windows).
BOOL gdi_release_device_context(HDC device_context);

// The framebuffer rectangle touched by drawing through this context since it was made
// (or since the last call, which resets it), for presenting only what changed. Empty
// rect (all zero) when nothing was drawn or the handle is bad.
RECT gdi_take_drawn_bounds(HDC device_context);

// True when `value` names a live device context.
bool gdi_is_device_context(HDC device_context);

// A solid colour (COLORREF 0x00BBGGRR) of a brush handle, or of a system-colour index + 1
// given in place of a brush, as FillRect takes it. False for anything else.
bool gdi_brush_colour(HBRUSH brush, COLORREF* colour);

// Fills a framebuffer rectangle (framebuffer pixels, clipped to it) with an RGB colour
// (0x00RRGGBB). For painting that needs no device context (menus, backgrounds).
void gdi_fill_framebuffer(Framebuffer& framebuffer, const RECT& rect, uint32_t rgb);
