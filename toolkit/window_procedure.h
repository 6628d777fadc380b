// The one window procedure of the toolkit's top-level windows: it answers colour requests,
// size limits, scrolling and close requests, and captures the messages that become events.
//
// Notes: a close request always replaces the waiting messages, even when the stack is full,
// so that closing the window is never lost. Hooks are typed: a hook function is stored only
// in the slot of its own kind.
#pragma once

#include <array>
#include <cstdint>

#include "toolkit/gadget_windows.h"
#include "win32/win32_api.h"

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
WNDPROC window_procedure_address();

// A message kept for the event pump.
struct CapturedMessage {
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// Last in, first out: usable slots 1 to 20, the slot numbered by the depth is the top.
struct MessageStack {
    static constexpr int32_t capacity = 20;
    std::array<CapturedMessage, capacity + 1> slots{};
    int32_t depth = 0;
};
const MessageStack& captured_messages();
// Takes the top message off the stack; false when it is empty. Only the pump pops.
bool pop_captured_message(CapturedMessage* message);

// Whether a message number is one the procedure captures.
bool is_captured_message(UINT message);

// Hooks. Slot 0: called first for every message; a non-zero result is the answer.
// Slot 1: called by the pump with each message it retrieves and dispatches.
using WindowProcedureHook = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
using MessageHook = void (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD time,
                             int32_t cursor_x, int32_t cursor_y);
constexpr int32_t window_procedure_hook_slot = 0;
constexpr int32_t message_hook_slot = 1;
// A hook is stored only in the slot of its kind; any other slot changes nothing. Returns 1.
int32_t install_event_hook(WindowProcedureHook hook, int32_t slot);
int32_t install_event_hook(MessageHook hook, int32_t slot);
int32_t remove_event_hook(int32_t slot);
// The message hook if enabled, else none (the pump calls it).
MessageHook enabled_message_hook();

void set_frame_client(HWND window);
BOOL set_gadget_page_step(RegistryKey gadget, int32_t step);
BOOL set_window_page_step(HWND window, int32_t step);

// Client size from the last size message of any toolkit window.
int32_t last_client_width();
int32_t last_client_height();

// The message the relay turns into another one: lParam names it, wParam goes along.
constexpr UINT relay_message = WM_USER + 5;
