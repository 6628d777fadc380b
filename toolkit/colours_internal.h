// The process-wide state behind the answers to colour requests (colours.cpp keeps it): the one
// cached brush, the miss flag, the drop-down lists' colours and the last rich-edit character
// format sent. Only colours.cpp changes it; the tests' support reads it.
#pragma once

#include <cstdint>

#include "win32/win32_api.h"

struct BrushCache {
    HBRUSH brush = nullptr;
    uint32_t colour = 0;
    HWND window = nullptr;
    UINT message = 0;
};

struct ColourState {
    // Every window's colour requests share the one cached brush.
    BrushCache brush_cache;
    // 1 when a query found no colour record; the next colour request clears it.
    int32_t colour_miss = 0;
    // The drop-down lists of all combo boxes share one pair of colours.
    struct {
        uint32_t background = 0;
        uint32_t text = 0;
    } drop_list;
    // The character format the last EM_SETCHARFORMAT was given.
    CHARFORMATA rich_edit_char_format = {};
};

ColourState& colour_state();
