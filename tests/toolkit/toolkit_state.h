// What the toolkit keeps between calls, read for the tests: the colour answers' state and the
// number of top-level windows opened. The toolkit keeps it in its internal headers' structs;
// these read it, and only the class names' clock is set.
#pragma once

#include <cstdint>
#include <ctime>

#include "toolkit/colours_internal.h"
#include "win32/win32_api.h"

const BrushCache& current_brush_cache();
int32_t colour_miss();
uint32_t drop_list_background();
uint32_t drop_list_text_colour();
const CHARFORMATA& last_rich_edit_char_format();

// How many times open_top_window has been called, failed calls included.
int32_t top_windows_opened();
// Where the class names of the windows opened from now on take their time of day; none: the
// system's clock.
void set_class_name_clock(std::time_t (*clock)());
