// Sequences of calls into the Linux Win32 subset, read from the input byte by byte: windows and
// statics created and destroyed, messages sent and posted and pumped, menus built, attached and
// destroyed, painting, device contexts and GDI objects, input injected; every handle may be a
// live one, one already destroyed, null or made up. Each input cleans up after itself.
#include <cstdint>
#include <string>
#include <vector>

#include "win32/test_support.h"
#include "win32/win32_api.h"

namespace {

// The input, read as a stream of bytes; past its end every byte is 0.
class Bytes {
  public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool more() const { return at_ < size_; }
    // Past the end of the input, each read yields 0 and the cursor stays put, so a short input
    // still completes whatever call it started. The main loop stops on more() rather than on a
    // zero byte.
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    int number() { return static_cast<int16_t>(byte() | byte() << 8); } // -32768 to 32767
    // A window's width or height: -64 to 959. Top-level windows hold a framebuffer of their
    // size, and windows of thousands of pixels a side make every input slow.
    int extent() { return byte() % 2 ? number() % 64 : (byte() | byte() << 8) % 960 - 64; }
    // The top byte is widened to uint32_t before its shift, so a byte of 128 or more never shifts
    // into the sign bit of an int.
    uint32_t word() {
        return byte() | byte() << 8 | byte() << 16 | static_cast<uint32_t>(byte()) << 24;
    }
    // The length is one byte modulo 24, so 0 to 23 characters; a length byte of 50 gives 2
    // characters. Reads past the end add NUL characters, so c_str() may end the text early.
    std::string text() {
        std::string result;
        for (size_t length = byte() % 24; length > 0; --length)
            result += static_cast<char>(byte());
        return result;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    // The read position; it never passes size_.
    size_t at_ = 0;
};

// Handles of one kind: those made by this input, live or destroyed since.
template <typename Handle> struct Handles {
    // Handles this input has created, split into those not known to be gone and those it saw
    // destroyed.
    std::vector<Handle> live, dead;

    // Mostly a live one; sometimes a destroyed one, null or a made-up value.
    Handle pick(Bytes& bytes) {
        // The choice byte picks the kind of handle. 0 to 199 takes a live handle when there is
        // one. Below 230 a dead one is used when there is one, so 150 with no live but some dead
        // handles picks a dead one. Below 245 the handle is null. From 245 up it is a made-up
        // value from four more bytes.
        const uint8_t choice = bytes.byte();
        if (choice < 200 && !live.empty()) return live[choice % live.size()];
        if (choice < 230 && !dead.empty()) return dead[choice % dead.size()];
        if (choice < 245) return nullptr;
        return reinterpret_cast<Handle>(static_cast<uintptr_t>(bytes.word()));
    }
    // Every copy of the handle leaves live; a null handle is not kept as dead, so null comes only
    // from pick's own branch.
    void bury(Handle handle) {
        std::erase(live, handle);
        if (handle != nullptr) dead.push_back(handle);
    }
};

// Everything the current input has made, so the end of LLVMFuzzerTestOneInput can release it.
struct State {
    Handles<HWND> windows;
    Handles<HMENU> menus;
    Handles<HGDIOBJ> objects;
    // Each device context is kept with its window, because ReleaseDC needs both.
    std::vector<std::pair<HWND, HDC>> device_contexts;
};

// EndPaint runs even when BeginPaint returned no context, so every BeginPaint is paired.
LRESULT CALLBACK fuzz_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (dc) TextOutA(dc, 1, 1, "paint", 5);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

const char* const class_name = "TirrelFuzzWindow";

// The class is registered once per process through the static initialiser. If registration fails,
// every later CreateWindowExA of this class returns null, and no window is tracked.
void register_class() {
    static const bool registered = [] {
        WNDCLASSEXA window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = &fuzz_procedure;
        window_class.hInstance = GetModuleHandleA(nullptr);
        window_class.lpszClassName = class_name;
        window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        return RegisterClassExA(&window_class) != 0;
    }();
    (void)registered;
}

// Messages sent or posted with parameters that are plain values (never pointers).
const UINT plain_messages[] = {WM_NULL,          WM_CLOSE,       WM_COMMAND,    WM_SIZE,
                               WM_MOVE,          WM_LBUTTONDOWN, WM_LBUTTONUP,  WM_MOUSEMOVE,
                               WM_RBUTTONDOWN,   WM_KEYDOWN,     WM_KEYUP,      WM_CHAR,
                               WM_TIMER,         WM_ACTIVATE,    WM_SHOWWINDOW, WM_ENABLE,
                               WM_GETTEXTLENGTH, WM_SYSCOMMAND,  WM_PAINT,      WM_QUIT};

// Dispatches at most at_most queued messages and stops early when the queue is empty. The bound
// keeps messages that post further messages from looping without end; at_most 0 dispatches
// nothing.
void pump(int at_most) {
    MSG message;
    for (int count = 0; count < at_most && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
         ++count) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void create_window(State& state, Bytes& bytes, bool child, bool is_static) {
    // The parent is read before the style, and only for children. Reordering these reads would
    // change what every stored input does.
    const HWND parent = child ? state.windows.pick(bytes) : nullptr;
    const DWORD styles[] = {WS_OVERLAPPEDWINDOW,
                            WS_POPUP,
                            WS_CHILD | WS_VISIBLE,
                            WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            WS_CHILD | WS_BORDER | WS_VISIBLE,
                            WS_CHILD | SS_CENTER | WS_VISIBLE};
    // A child always gets WS_CHILD on top of the picked style, so a picked WS_POPUP becomes
    // WS_POPUP | WS_CHILD. A top-level window may still get a WS_CHILD style with no parent.
    DWORD style = styles[bytes.byte() % 6];
    if (child) style |= WS_CHILD;
    const std::string text = bytes.text();
    // For a child, the menu argument carries a control id from 0 to 255. extent() keeps both sides
    // between -64 and 959.
    const HWND window = CreateWindowExA(
        bytes.byte() % 2 ? WS_EX_CLIENTEDGE : 0, is_static ? "STATIC" : class_name, text.c_str(),
        style, bytes.number(), bytes.number(), bytes.extent(), bytes.extent(), parent,
        child ? reinterpret_cast<HMENU>(static_cast<uintptr_t>(bytes.byte())) : nullptr,
        GetModuleHandleA(nullptr), nullptr);
    // Only windows actually created are tracked; a failed creation has still consumed its bytes.
    if (window) state.windows.live.push_back(window);
}

// Window, message and both parameters are read in every case, so the bytes after this call mean
// the same whether or not it is made.
void message_call(State& state, Bytes& bytes, bool post) {
    const HWND window = state.windows.pick(bytes);
    // The index wraps over the 20 messages: byte 23 gives 23 % 20 = 3, WM_SIZE.
    const UINT message = plain_messages[bytes.byte() % std::size(plain_messages)];
    const WPARAM wparam = bytes.word();
    const LPARAM lparam = static_cast<LPARAM>(bytes.word());
    // WM_QUIT is only posted, never sent.
    if (message == WM_QUIT && !post) return;
    if (post)
        PostMessageA(window, message, wparam, lparam);
    else
        SendMessageA(window, message, wparam, lparam);
}

void text_call(State& state, Bytes& bytes) {
    const HWND window = state.windows.pick(bytes);
    if (bytes.byte() % 2) {
        const std::string text = bytes.text();
        // The text is set twice, once through the message and once through the call.
        SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SetWindowTextA(window, text.c_str());
    } else {
        char buffer[32];
        // The size runs from 0 to 32, so it never exceeds the 32-byte buffer; 0 asks for no
        // characters.
        const int size = bytes.byte() % 33;
        GetWindowTextA(window, buffer, size);
        SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(size),
                     reinterpret_cast<LPARAM>(buffer));
    }
}

void menu_call(State& state, Bytes& bytes) {
    // The text is read before the operation byte, in every case.
    const std::string text = bytes.text();
    switch (bytes.byte() % 10) {
    case 0:
        // The new handle is kept even if creation returned null, so pick may then return null from
        // live.
        state.menus.live.push_back(CreateMenu());
        break;
    case 1:
        state.menus.live.push_back(CreatePopupMenu());
        break;
    case 2: {
        const HMENU menu = state.menus.pick(bytes);
        const UINT flags[] = {MF_STRING, MF_POPUP, MF_SEPARATOR, MF_STRING | MF_GRAYED,
                              MF_STRING | MF_CHECKED};
        const UINT flag = flags[bytes.byte() % 5];
        // A popup item carries a submenu handle from this input's menus; the other flags carry a
        // byte as the command id.
        const UINT_PTR item =
            flag == MF_POPUP ? reinterpret_cast<UINT_PTR>(state.menus.pick(bytes)) : bytes.byte();
        if (bytes.byte() % 2)
            AppendMenuA(menu, flag, item, text.c_str());
        else
            InsertMenuA(menu, static_cast<UINT>(bytes.number()),
                        flag | (bytes.byte() % 2 ? MF_BYPOSITION : 0), item, text.c_str());
        break;
    }
    case 3:
        DeleteMenu(state.menus.pick(bytes), bytes.byte() % 8, bytes.byte() % 2 ? MF_BYPOSITION : 0);
        break;
    case 4:
        RemoveMenu(state.menus.pick(bytes), bytes.byte() % 8, MF_BYPOSITION);
        break;
    case 5: {
        const HMENU menu = state.menus.pick(bytes);
        // A menu is buried only when DestroyMenu succeeds, so a failed attempt on a dead or
        // made-up handle changes no list.
        if (DestroyMenu(menu)) state.menus.bury(menu);
        break;
    }
    case 6:
        SetMenu(state.windows.pick(bytes), state.menus.pick(bytes));
        DrawMenuBar(state.windows.pick(bytes));
        break;
    case 7: {
        const HMENU menu = state.menus.pick(bytes);
        EnableMenuItem(menu, bytes.byte() % 8,
                       MF_BYPOSITION | (bytes.byte() % 2 ? MF_GRAYED : MF_ENABLED));
        CheckMenuItem(menu, bytes.byte() % 8, MF_BYPOSITION | MF_CHECKED);
        break;
    }
    case 8: {
        const HMENU menu = state.menus.pick(bytes);
        char title[16];
        const int count = GetMenuItemCount(menu);
        // The buffer size passed is 0 to 16, within the 16-byte title buffer.
        GetMenuStringA(menu, bytes.byte() % 8, title, bytes.byte() % 17, MF_BYPOSITION);
        GetSubMenu(menu, bytes.byte() % 8);
        // Asks for the last item, or for item 0 when the menu is empty or the count failed with
        // -1.
        GetMenuItemID(menu, count > 0 ? count - 1 : 0);
        GetMenuState(menu, bytes.byte() % 8, MF_BYPOSITION);
        break;
    }
    case 9: {
        const HWND window = state.windows.pick(bytes);
        POINT point;
        // A click goes to the screen only when a centre point was found for the item.
        if (test_support::menu_item_centre(window, state.menus.pick(bytes), bytes.byte() % 4,
                                           &point))
            test_support::click_screen(point.x, point.y);
        break;
    }
    }
}

void gdi_call(State& state, Bytes& bytes) {
    switch (bytes.byte() % 8) {
    case 0: {
        const HWND window = state.windows.pick(bytes);
        // Only contexts actually obtained are kept, for ReleaseDC later.
        if (HDC dc = GetDC(window)) state.device_contexts.emplace_back(window, dc);
        break;
    }
    case 1:
        if (!state.device_contexts.empty()) {
            // No byte is read when no context is held.
            const size_t which = bytes.byte() % state.device_contexts.size();
            ReleaseDC(state.device_contexts[which].first, state.device_contexts[which].second);
            state.device_contexts.erase(state.device_contexts.begin() +
                                        static_cast<ptrdiff_t>(which));
        }
        break;
    case 2:
        // The mask keeps a plain RGB COLORREF.
        state.objects.live.push_back(CreateSolidBrush(bytes.word() & 0xFFFFFF));
        break;
    case 3:
        // The temporary text lives to the end of the full expression, so its c_str() stays valid
        // during the call. The width is number % 64, from -63 to 63.
        state.objects.live.push_back(CreateFontA(bytes.number(), bytes.number() % 64, 0, 0,
                                                 bytes.byte() % 2 ? FW_BOLD : FW_NORMAL, 0, 0, 0, 0,
                                                 0, 0, 0, 0, bytes.text().c_str()));
        break;
    case 4: {
        const HGDIOBJ object = state.objects.pick(bytes);
        if (DeleteObject(object)) state.objects.bury(object);
        break;
    }
    default: {
        // With no context held, a made-up DC is built from four bytes; otherwise one held context
        // is used.
        HDC dc = state.device_contexts.empty()
                     ? reinterpret_cast<HDC>(static_cast<uintptr_t>(bytes.word()))
                     : state.device_contexts[bytes.byte() % state.device_contexts.size()].second;
        const std::string text = bytes.text();
        // The rectangle's corners are arbitrary and may be inverted.
        RECT rect{bytes.number(), bytes.number(), bytes.number(), bytes.number()};
        switch (bytes.byte() % 8) {
        case 0:
            TextOutA(dc, bytes.number(), bytes.number(), text.c_str(),
                     static_cast<int>(text.size()));
            break;
        case 1:
            // A length of -1 has the text measured up to its terminating NUL.
            DrawTextA(dc, text.c_str(), bytes.byte() % 2 ? -1 : static_cast<int>(text.size()),
                      &rect, bytes.word());
            break;
        case 2:
            // Any tracked object may be passed as the brush, including a font.
            FillRect(dc, &rect, static_cast<HBRUSH>(state.objects.pick(bytes)));
            break;
        case 3:
            SelectObject(dc, bytes.byte() % 2 ? state.objects.pick(bytes)
                                              : GetStockObject(bytes.byte() % 20));
            break;
        case 4:
            SetTextColor(dc, bytes.word());
            SetBkColor(dc, bytes.word());
            break;
        case 5:
            SetBkMode(dc, bytes.byte() % 4);
            break;
        case 6: {
            TEXTMETRICA metrics;
            GetTextMetricsA(dc, &metrics);
            break;
        }
        case 7:
            // WM_ERASEBKGND takes the device context as its wparam.
            SendMessageA(state.windows.pick(bytes), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
            break;
        }
    }
    }
}

void geometry_call(State& state, Bytes& bytes) {
    const HWND window = state.windows.pick(bytes);
    switch (bytes.byte() % 9) {
    case 0:
        MoveWindow(window, bytes.number(), bytes.number(), bytes.extent(), bytes.extent(),
                   bytes.byte() % 2);
        break;
    case 1:
        // The mask keeps the flags to their low 11 bits.
        SetWindowPos(window, state.windows.pick(bytes), bytes.number(), bytes.number(),
                     bytes.extent(), bytes.extent(), bytes.word() & 0x7FF);
        break;
    case 2:
        // Show commands 0 to 10, SW_HIDE up to SW_SHOWDEFAULT.
        ShowWindow(window, bytes.byte() % 11);
        break;
    case 3: {
        RECT rect{bytes.number(), bytes.number(), bytes.number(), bytes.number()};
        InvalidateRect(window, bytes.byte() % 2 ? &rect : nullptr, bytes.byte() % 2);
        UpdateWindow(window);
        break;
    }
    case 4:
        SetFocus(window);
        break;
    case 5:
        EnableWindow(window, bytes.byte() % 2);
        break;
    case 6: {
        // Any 32-bit coordinates go through the conversions.
        POINT point{static_cast<LONG>(bytes.word()), static_cast<LONG>(bytes.word())};
        ClientToScreen(window, &point);
        ScreenToClient(window, &point);
        MapWindowPoints(window, state.windows.pick(bytes), &point, 1);
        WindowFromPoint(point);
        ChildWindowFromPoint(window, point);
        break;
    }
    case 7:
        test_support::click(window, bytes.number(), bytes.number());
        break;
    case 8:
        test_support::key_press(window, bytes.byte());
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    register_class();
    Bytes bytes(data, size);
    State state;
    // At most 200 calls per input, and none once the bytes run out; each call begins with one
    // selector byte.
    for (int call = 0; call < 200 && bytes.more(); ++call) {
        switch (bytes.byte() % 12) {
        case 0:
            create_window(state, bytes, false, false);
            break;
        case 1:
            create_window(state, bytes, true, false);
            break;
        case 2:
            create_window(state, bytes, true, true);
            break;
        case 3: {
            const HWND window = state.windows.pick(bytes);
            if (DestroyWindow(window)) state.windows.bury(window);
            break;
        }
        case 4:
            message_call(state, bytes, false);
            break;
        case 5:
            message_call(state, bytes, true);
            break;
        case 6:
            // Dispatches 0 to 15 queued messages.
            pump(bytes.byte() % 16);
            break;
        case 7:
            text_call(state, bytes);
            break;
        case 8:
            menu_call(state, bytes);
            break;
        case 9:
            gdi_call(state, bytes);
            break;
        case 10:
            geometry_call(state, bytes);
            break;
        case 11:
            test_support::take_beeps();
            break;
        }
        // Windows destroyed as a side effect (a parent's destruction, WM_CLOSE) are dead too.
        for (const HWND window : std::vector<HWND>(state.windows.live))
            if (!IsWindow(window)) state.windows.bury(window);
    }
    // Contexts are released before windows are destroyed, since each names its window; menus and
    // GDI objects follow.
    for (const auto& [window, dc] : state.device_contexts)
        ReleaseDC(window, dc);
    for (const HWND window : state.windows.live)
        DestroyWindow(window);
    for (const HMENU menu : state.menus.live)
        DestroyMenu(menu);
    for (const HGDIOBJ object : state.objects.live)
        DeleteObject(object);
    // Drains up to 1000 messages this input left queued, so that fewer of them reach the next
    // input.
    pump(1000);
    return 0;
}
