// Gadget colours: setting them by window class, recording them, and answering the colour
// requests of controls from their records with one cached brush.
//
// Notes: a window handle of 0 (a gadget number that names no gadget) has no colour record, so
// setting or querying the colours of a missing gadget never touches another record.
#pragma once

#include <cstdint>

#include "toolkit/colour_kinds.h"
#include "toolkit/gadget_windows.h"
#include "win32/win32_api.h"

// What apply_class_colours did: 0 nothing further, 1 the control coloured itself, 2 a scroll
// bar, 3 a combo box, 4 a compound gadget (its record is keyed by its inner window).
enum ClassColourCode : int32_t {
    class_colour_plain = 0,
    class_colour_self = 1,
    class_colour_scroll_bar = 2,
    class_colour_combo_box = 3,
    class_colour_compound = 4,
};

constexpr uint32_t light_grey = 0xF0F0F0;

void apply_gadget_colours(int32_t gadget, uint32_t background, uint32_t text, ColourSetting kind);
uint32_t query_gadget_colour(RegistryKey target, ColourQuery kind);
int32_t apply_class_colours(HWND window, uint32_t background, uint32_t text, ColourSetting kind);
void set_class_background(HWND window, uint32_t colour);
HBRUSH answer_colour_request(HDC device_context, HWND control, HWND receiver, UINT message);
int32_t set_drop_list_colours(uint32_t background, uint32_t text);
int32_t set_colour_miss(int32_t flag);
