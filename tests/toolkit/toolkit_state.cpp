// Reads the toolkit's state for the tests (toolkit_state.h).
#include "tests/toolkit/toolkit_state.h"

#include "toolkit/top_windows_internal.h"

// Each reader below goes through colour_state() and returns one field of it.
const BrushCache& current_brush_cache() {
    return colour_state().brush_cache;
}
int32_t colour_miss() {
    return colour_state().colour_miss;
}
uint32_t drop_list_background() {
    return colour_state().drop_list.background;
}
uint32_t drop_list_text_colour() {
    return colour_state().drop_list.text;
}
const CHARFORMATA& last_rich_edit_char_format() {
    return colour_state().rich_edit_char_format;
}

int32_t top_windows_opened() {
    return top_window_state().opened;
}
// Stores the clock in top_window_state(), where later windows' class names take their time of day;
// the header says that null means the system clock.
void set_class_name_clock(std::time_t (*clock)()) {
    top_window_state().clock = clock;
}
