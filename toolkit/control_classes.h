// Kinds of child controls, told apart by the names of their window classes.
#pragma once

#include <cstdint>
#include <string>

#include "win32/win32_api.h"

// Control-class codes. Codes 1, 11 and 12 are never produced.
enum ControlClass : int32_t {
    control_unrecognised = 0,
    control_list_box = 2,
    control_combo_box = 3,
    control_tab = 4,
    control_scroll_bar = 5,
    control_list_view = 6,
    control_trackbar = 7,
    control_progress_bar = 8,
    control_date_time_picker = 9,
    control_month_calendar = 10,
    control_combo_drop_list = 13,
    control_up_down = 14,
    control_toolbar = 15,
    control_static = 16,
};

// The class name as the platform reports it (at most 127 characters); empty for no window.
std::string class_name_of(HWND window);

// The control-class code of a window by its exact class name; 0 when unrecognised.
int32_t classify_control(HWND window);
