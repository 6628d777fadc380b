// Declarations of the window, message, property, scroll-bar, system and kernel calls of the
// subset (the drawing and menu calls are declared in gdi.h and menu.h).
#pragma once

#include "win32/declarations/rectangles.h"
#include "win32/declarations/win32_types.h"

// Window classes.
ATOM RegisterClassExA(const WNDCLASSEXA* window_class);
// Only narrow-character (A) forms are declared, so every class, window and property name in these
// calls is a char string.
ATOM RegisterClassA(const WNDCLASSA* window_class);
BOOL UnregisterClassA(LPCSTR class_name, HINSTANCE instance);
BOOL GetClassInfoExA(HINSTANCE instance, LPCSTR class_name, WNDCLASSEXA* window_class);
int GetClassNameA(HWND window, LPSTR buffer, int buffer_size);
// The Long and LongPtr forms take the same index values; only the Ptr forms carry pointer-sized
// values.
ULONG_PTR GetClassLongPtrA(HWND window, int index);
ULONG_PTR SetClassLongPtrA(HWND window, int index, LONG_PTR value);
DWORD GetClassLongA(HWND window, int index);
DWORD SetClassLongA(HWND window, int index, LONG value);

// Windows.
HWND CreateWindowExA(DWORD extended_style, LPCSTR class_name, LPCSTR window_name, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU menu_or_id,
                     HINSTANCE instance, LPVOID create_parameter);
// This is a macro, not a function: it expands to CreateWindowExA with an extended style of 0 and
// substitutes each argument as written, so its address cannot be taken.
#define CreateWindowA(class_name, window_name, style, x, y, width, height, parent, menu, instance, \
                      parameter)                                                                   \
    CreateWindowExA(0, class_name, window_name, style, x, y, width, height, parent, menu,          \
                    instance, parameter)
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL IsWindowEnabled(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsChild(HWND parent, HWND window);
HWND GetParent(HWND window);
HWND GetWindow(HWND window, UINT relation);
HWND GetDlgItem(HWND parent, int identifier);
int GetDlgCtrlID(HWND window);
// The result is a LONG; frame_around_framebuffer reads GWL_STYLE and GWL_EXSTYLE through this call
// and casts each to DWORD before passing it to AdjustWindowRectEx.
LONG GetWindowLongA(HWND window, int index);
LONG SetWindowLongA(HWND window, int index, LONG value);
LONG_PTR GetWindowLongPtrA(HWND window, int index);
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
BOOL GetWindowRect(HWND window, LPRECT rect);
BOOL GetClientRect(HWND window, LPRECT rect);

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
// Given the rectangle {0, 0, 0, 0}, this yields the frame widths of a style: left and top come out
// negative and right and bottom positive, which is how the style frame is measured when a client
// area has shrunk to nothing.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD extended_style);
BOOL ClientToScreen(HWND window, LPPOINT point);
BOOL ScreenToClient(HWND window, LPPOINT point);
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
HWND WindowFromPoint(POINT point);
HWND ChildWindowFromPoint(HWND parent, POINT point);
// The window-manager path passes repaint as TRUE only for a resize, not for a plain move.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND window, HWND insert_after, int x, int y, int width, int height, UINT flags);
BOOL ShowWindow(HWND window, int command);
BOOL UpdateWindow(HWND window);
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);
BOOL SetWindowTextA(HWND window, LPCSTR text);
int GetWindowTextA(HWND window, LPSTR buffer, int buffer_size);
int GetWindowTextLengthA(HWND window);
HWND GetFocus(void);
HWND SetFocus(HWND window);
HWND GetActiveWindow(void);
HWND SetActiveWindow(HWND window);
HWND GetForegroundWindow(void);
BOOL SetForegroundWindow(HWND window);
HWND GetCapture(void);
HWND SetCapture(HWND window);
BOOL ReleaseCapture(void);
BOOL GetCursorPos(LPPOINT point);
// A negative result means the key is down; system_key_down tests Shift this way.
SHORT GetKeyState(int virtual_key);
HMENU GetMenu(HWND window);
BOOL SetMenu(HWND window, HMENU menu);
BOOL DrawMenuBar(HWND window);

// Painting (device contexts of windows).
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
// DefWindowProcA's WM_PAINT calls this only when BeginPaint returned a device context.
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
HDC GetDC(HWND window);
// Pairs with GetDC for the same window and device context.
int ReleaseDC(HWND window, HDC device_context);

// Properties.
BOOL SetPropA(HWND window, LPCSTR name, HANDLE value);
HANDLE GetPropA(HWND window, LPCSTR name);
// Looks up the same name that SetPropA stored under.
HANDLE RemovePropA(HWND window, LPCSTR name);

// Messages.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// SendMessageA hands back the procedure's LRESULT, which callers act on (DefWindowProcA returns
// the parent's WM_MOUSEACTIVATE answer). This call only queues the message; Alt+F4 is posted this
// way as a WM_SYSCOMMAND SC_CLOSE.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exit_code);
BOOL PeekMessageA(LPMSG message, HWND window, UINT filter_min, UINT filter_max, UINT remove);
BOOL GetMessageA(LPMSG message, HWND window, UINT filter_min, UINT filter_max);
BOOL WaitMessage(void);
DWORD GetQueueStatus(UINT flags);
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all,
                                DWORD milliseconds, DWORD wake_mask);
DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds,
                                  DWORD wake_mask, DWORD flags);
BOOL TranslateMessage(const MSG* message);
// Returns 1 only after it has sent WM_COMMAND for a matching entry, and 0 in every other case.
int TranslateAcceleratorA(HWND window, HACCEL accelerators, LPMSG message);
LRESULT DispatchMessageA(const MSG* message);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The client argument is ignored; the message goes to DefWindowProcA unchanged.
LRESULT DefFrameProcA(HWND window, HWND client, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL InSendMessage(void);
LONG GetMessageTime(void);
DWORD GetMessagePos(void);
// The count entries are copied into the table, so the caller's array is no longer needed
// afterwards; a null array or a count of zero or less fails with ERROR_INVALID_PARAMETER.
HACCEL CreateAcceleratorTableA(LPACCEL entries, int count);
BOOL DestroyAcceleratorTable(HACCEL accelerators);

// Scroll bars.
int GetScrollPos(HWND window, int bar);
int SetScrollPos(HWND window, int bar, int position, BOOL redraw);
BOOL GetScrollRange(HWND window, int bar, LPINT minimum, LPINT maximum);
BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw);
int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info);
BOOL ShowScrollBar(HWND window, int bar, BOOL show);

// System.
int GetSystemMetrics(int index);
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
// DefWindowProcA's WM_SETCURSOR sets the class cursor through this call when the hit test is
// HTCLIENT.
HCURSOR SetCursor(HCURSOR cursor);

// Kernel.
HMODULE GetModuleHandleA(LPCSTR module_name);
DWORD GetLastError(void);
void SetLastError(DWORD error);
BOOL Beep(DWORD frequency, DWORD duration);
void Sleep(DWORD milliseconds);
DWORD GetTickCount(void);
