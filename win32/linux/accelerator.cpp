// Accelerator tables: CreateAcceleratorTableA, DestroyAcceleratorTable, TranslateAcceleratorA
// (a matching key press becomes WM_COMMAND with 1 in the high word of wParam).
#include <memory>
#include <vector>

#include "win32/linux/handle_table.h"
#include "win32/linux/window_internal.h"
#include "win32/linux/window_state.h"

namespace platform {
namespace {

struct AcceleratorTable {
    std::vector<ACCEL> entries;
};

// Accelerator tables of the process.
HandleTable<AcceleratorTable>& tables() {
    static HandleTable<AcceleratorTable> instance;
    return instance;
}

bool modifiers_match(BYTE flags, uint32_t modifiers) {
    return ((flags & FSHIFT) != 0) == ((modifiers & input_shift) != 0) &&
           ((flags & FCONTROL) != 0) == ((modifiers & input_control) != 0) &&
           ((flags & FALT) != 0) == ((modifiers & input_alt) != 0);
}

} // namespace
} // namespace platform

using namespace platform;

HACCEL CreateAcceleratorTableA(LPACCEL entries, int count) {
    if (!entries || count <= 0) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto table = std::make_unique<AcceleratorTable>();
    table->entries.assign(entries, entries + count);
    uint32_t value = tables().insert(std::move(table));
    return reinterpret_cast<HACCEL>(static_cast<uintptr_t>(value) | 0x80000000u);
}

BOOL DestroyAcceleratorTable(HACCEL accelerators) {
    uint32_t value = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(accelerators) & 0x7FFFFFFFu);
    if ((reinterpret_cast<uintptr_t>(accelerators) & 0x80000000u) == 0 || !tables().remove(value)) {
        set_last_error(ERROR_INVALID_ACCEL_HANDLE);
        return FALSE;
    }
    return TRUE;
}

int TranslateAcceleratorA(HWND window, HACCEL accelerators, LPMSG message) {
    if (!message || !accelerators || !window) return 0;
    uintptr_t raw = reinterpret_cast<uintptr_t>(accelerators);
    AcceleratorTable* table = (raw & 0x80000000u) && raw <= 0xFFFFFFFFu ? tables().find(static_cast<uint32_t>(raw & 0x7FFFFFFFu)) : nullptr;
    if (!table) {
        set_last_error(ERROR_INVALID_ACCEL_HANDLE);
        return 0;
    }
    if (!find_window(window)) return 0;
    bool key_down = message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN;
    bool character = message->message == WM_CHAR || message->message == WM_SYSCHAR;
    if (!key_down && !character) return 0;
    uint32_t modifiers = current_key_modifiers();
    for (const ACCEL& entry : table->entries) {
        bool virtual_key = (entry.fVirt & FVIRTKEY) != 0;
        if (virtual_key != key_down || entry.key != message->wParam) continue;
        if (virtual_key && !modifiers_match(entry.fVirt, modifiers)) continue;
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
        return 1;
    }
    return 0;
}
