// Class names of windows and the control-class codes made from them.
#include "toolkit/control_classes.h"

std::string class_name_of(HWND window) {
    char name[128] = {};
    GetClassNameA(window, name, static_cast<int>(sizeof name));
    name[sizeof name - 1] = '\0';
    return std::string(name);
}

int32_t classify_control(HWND window) {
    // Compared in this order, byte for byte and as a whole; the first equal name decides.
    static const struct {
        const char* name;
        ControlClass code;
    } classes[] = {
        {"ComboBox", control_combo_box},
        {"ComboLBox", control_combo_drop_list},
        {"ListBox", control_list_box},
        {"SysTabControl32", control_tab},
        {"msctls_trackbar32", control_trackbar},
        {"ScrollBar", control_scroll_bar},
        {"msctls_progress32", control_progress_bar},
        {"SysDateTimePick32", control_date_time_picker},
        {"SysMonthCal32", control_month_calendar},
        {"msctls_updown32", control_up_down},
        {"ToolbarWindow32", control_toolbar},
        {"Static", control_static},
        {"SysListView32", control_list_view},
    };
    if (window == nullptr) return control_unrecognised;
    const std::string name = class_name_of(window);
    for (const auto& entry : classes) {
        if (name == entry.name) return entry.code;
    }
    return control_unrecognised;
}
