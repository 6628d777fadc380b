// The registry's records as windows: the current window, a gadget's window and back, and the
// colour record of a window.
#include "toolkit/gadget_windows.h"

HWND current_window() {
    // The current window is stored in the gadget list; there is none while the list is absent.
    return gadget_list == nullptr ? nullptr : static_cast<HWND>(gadget_list->current);
}

int32_t set_current_window(HWND window) {
    if (gadget_list != nullptr) gadget_list->current = window;
    // Returns 1 even when there is no list and nothing was stored.
    return 1;
}

// A record is three consecutive numbers: window key, background, text. Nothing checks for an
// existing record, so a second call appends another.
int32_t create_colour_record(HWND window, uint32_t background, uint32_t text) {
    registry_append_number(colour_list, key_of(window));
    registry_append_number(colour_list, static_cast<RegistryKey>(background));
    registry_append_number(colour_list, static_cast<RegistryKey>(text));
    return 1;
}

HWND gadget_handle(RegistryKey gadget) {
    const RegistryNode* number = registry_find(gadget_list, gadget);
    if (number == nullptr || number->next == nullptr) return nullptr;
    return handle_of<HWND>(number->next->value);
}

// The window key is found as the second member of a pair and the node before it holds the number,
// so 0 means not found.
RegistryKey gadget_number_of(HWND window) {
    const RegistryNode* handle = registry_find_second(gadget_list, key_of(window));
    if (handle == nullptr || handle->previous == nullptr) return 0;
    return handle->previous->value;
}
