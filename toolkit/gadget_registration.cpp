// Registration and release of gadgets.
#include "toolkit/gadget_registration.h"

#include <cstdlib>

#include "toolkit/control_classes.h"

int32_t register_gadget(RegistryKey gadget, HWND window) {
    release_gadget(gadget);
    registry_append_number(gadget_list, gadget);
    registry_append_number(gadget_list, key_of(window));
    return 1;
}

void drop_status_bar_properties(RegistryKey gadget) {
    HWND window = gadget_handle(gadget);
    if (window == nullptr) return; // property calls on no window would fail without effect
    if (void* fields = GetPropA(window, "STATUSBARARRAY"); fields != nullptr) {
        std::free(fields);
        RemovePropA(window, "STATUSBARARRAY");
        RemovePropA(window, "STATUSBARNUMBERFIELDS");
    }
    RemovePropA(window, "STATUSBARWINDOW");
}

void release_gadget(RegistryKey gadget) {
    drop_status_bar_properties(gadget);
    HWND window = gadget_handle(gadget);
    if (window != nullptr) {
        // The colour record goes before the window, the pair after it.
        registry_remove_triple(colour_list, key_of(window));
        if (class_name_of(window) == "ExplorerGadget") {
            if (void* free_proc = GetPropA(window, "EXPLORERLISTFREEPROC"); free_proc != nullptr) {
                reinterpret_cast<ExplorerListFreeProc>(free_proc)(
                    key_of(GetPropA(window, "addparam60000")));
                RemovePropA(window, "EXPLORERLISTFREEPROC");
                RemovePropA(window, "EXPLORERGADGETLISTVIEWWINDOW");
            }
        }
        RemovePropA(window, "addparam60000");
        DestroyWindow(window);
    }
    registry_remove_pair(gadget_list, gadget);
}
