// Accelerator tables: CreateAcceleratorTableA, DestroyAcceleratorTable, TranslateAcceleratorA
// (a matching key press becomes WM_COMMAND with 1 in the high word of wParam).
#include <memory>
#include <vector>

#include "win32/linux/handle_table.h"
#include "win32/linux/input.h"
#include "win32/linux/system.h"
#include "win32/linux/window.h"
#include "win32/linux/window_internal.h"

namespace subset {
namespace {

// The table keeps its own copy of the entries passed at creation.
struct AcceleratorTable {
    std::vector<ACCEL> entries;
};

// Accelerator tables of the process.
HandleTable<AcceleratorTable>& tables() {
    // Function-local static, built on first use and shared by the create, destroy and translate
    // calls.
    static HandleTable<AcceleratorTable> instance;
    return instance;
}

bool modifiers_match(BYTE flags, uint32_t modifiers) {
    // Each of Shift, Ctrl and Alt must agree both ways: an entry with only FCONTROL matches only
    // while Ctrl is down and Shift and Alt are up, so Ctrl+Shift+X does not fire a Ctrl+X entry.
    return ((flags & FSHIFT) != 0) == ((modifiers & input_shift) != 0) &&
           ((flags & FCONTROL) != 0) == ((modifiers & input_control) != 0) &&
           ((flags & FALT) != 0) == ((modifiers & input_alt) != 0);
}

} // namespace
} // namespace subset

using namespace subset;

HACCEL CreateAcceleratorTableA(LPACCEL entries, int count) {
    if (!entries || count <= 0) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto table = std::make_unique<AcceleratorTable>();
    table->entries.assign(entries, entries + count);
    // A value of 0 means the insert failed. Otherwise the handle is this value cast to a pointer,
    // and handle_value reverses the cast in the other calls.
    uint32_t value = tables().insert(HandleKind::accelerator, std::move(table));
    if (value == 0) {
        set_last_error(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return reinterpret_cast<HACCEL>(static_cast<uintptr_t>(value));
}

BOOL DestroyAcceleratorTable(HACCEL accelerators) {
    if (!tables().remove(handle_value(accelerators))) {
        set_last_error(ERROR_INVALID_ACCEL_HANDLE);
        return FALSE;
    }
    return TRUE;
}

int TranslateAcceleratorA(HWND window, HACCEL accelerators, LPMSG message) {
    // Null arguments return 0 without setting a last error.
    if (!message || !accelerators || !window) return 0;
    AcceleratorTable* table = tables().find(handle_value(accelerators));
    if (!table) {
        set_last_error(ERROR_INVALID_ACCEL_HANDLE);
        return 0;
    }
    // The window is checked only after the table, so a bad table reports
    // ERROR_INVALID_ACCEL_HANDLE even when the window is gone.
    if (!find_window(window)) return 0;
    bool key_down = message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN;
    bool character = message->message == WM_CHAR || message->message == WM_SYSCHAR;
    if (!key_down && !character) return 0;
    uint32_t modifiers = current_key_modifiers();
    for (const ACCEL& entry : table->entries) {
        bool virtual_key = (entry.fVirt & FVIRTKEY) != 0;
        // Virtual-key entries match only key-down messages, and character entries only character
        // messages; both compare entry.key with wParam. For example, a {FVIRTKEY, VK_F5} entry
        // matches WM_KEYDOWN with wParam VK_F5, but not WM_CHAR.
        if (virtual_key != key_down || entry.key != message->wParam) continue;
        // Modifiers are checked only for virtual-key entries.
        if (virtual_key && !modifiers_match(entry.fVirt, modifiers)) continue;
        // The first matching entry wins, and the command is delivered synchronously before this
        // call returns.
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
        return 1;
    }
    return 0;
}
