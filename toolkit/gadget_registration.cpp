// Registration and release of gadgets.
#include "toolkit/gadget_registration.h"

#include <cstdlib>

#include "toolkit/control_classes.h"
#include "toolkit/window_properties.h"

// Releasing first means a number maps to at most one window; the pair is stored as two consecutive
// numbers, which gadget_handle reads as a node and its next.
int32_t register_gadget(RegistryKey gadget, HWND window) {
    release_gadget(gadget);
    registry_append_number(gadget_list, gadget);
    registry_append_number(gadget_list, key_of(window));
    return 1;
}

void drop_status_bar_properties(RegistryKey gadget) {
    HWND window = gadget_handle(gadget);
    if (window == nullptr) return; // property calls on no window would fail without effect
    // The field array and its count are removed only when the array exists; the status-bar window
    // property is removed either way.
    if (void* fields = GetPropA(window, window_property::status_bar_fields); fields != nullptr) {
        std::free(fields);
        RemovePropA(window, window_property::status_bar_fields);
        RemovePropA(window, window_property::status_bar_field_count);
    }
    RemovePropA(window, window_property::status_bar_window);
}

void release_gadget(RegistryKey gadget) {
    // This runs first, while gadget_handle can still find the window.
    drop_status_bar_properties(gadget);
    HWND window = gadget_handle(gadget);
    if (window != nullptr) {
        // The colour record goes before the window, the pair after it.
        registry_remove_triple(colour_list, key_of(window));
        // A compound gadget's clean-up procedure gets its companion's key before the properties
        // naming them are removed.
        if (class_name_of(window) == "ExplorerGadget") {
            if (void* free_proc = GetPropA(window, window_property::compound_free_procedure);
                free_proc != nullptr) {
                reinterpret_cast<ExplorerListFreeProc>(free_proc)(
                    key_of(GetPropA(window, window_property::companion)));
                RemovePropA(window, window_property::compound_free_procedure);
                RemovePropA(window, window_property::compound_list_view);
            }
        }
        RemovePropA(window, window_property::companion);
        DestroyWindow(window);
    }
    // The pair is removed even when the number has no window.
    registry_remove_pair(gadget_list, gadget);
}
