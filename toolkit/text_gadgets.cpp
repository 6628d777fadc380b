// Creation of static-text gadgets, their text, and the font of new gadgets.
#include "toolkit/text_gadgets.h"

#include <cstring>
#include <vector>

#include "toolkit/control_classes.h"
#include "toolkit/gadget_registration.h"
#include "toolkit/window_properties.h"

namespace {

// Process-wide because every new gadget of every window takes it, whoever chose it.
HFONT default_gadget_font = nullptr;

constexpr uint32_t child_visible = WS_CHILD | WS_VISIBLE;

} // namespace

HWND create_text_gadget(int32_t gadget, int32_t x, int32_t y, int32_t width, int32_t height,
                        const std::string& text, uint32_t style) {
    HWND parent = current_window();
    // The old gadget of this number goes only after the new window exists, so the new
    // handle is never the old one.
    HWND window = CreateWindowExA(0, "static", text.c_str(), style | child_visible, x, y, width,
                                  height, parent, handle_of<HMENU>(gadget), nullptr, nullptr);
    register_gadget(gadget, window);
    create_colour_record(window, default_gadget_background, default_gadget_text_colour);
    if (default_gadget_font != nullptr) {
        SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(default_gadget_font), 0);
    }
    return window;
}

int32_t write_gadget_text(int32_t gadget, const std::string& text) {
    return SetWindowTextA(gadget_handle(gadget), text.c_str());
}

std::string read_gadget_text(int32_t gadget) {
    HWND window = gadget_handle(gadget);
    const int length = GetWindowTextLengthA(window);
    if (length < 1) return std::string();
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(length) + 1,
                 reinterpret_cast<LPARAM>(buffer.data()));
    buffer.back() = '\0';
    return text_from_chars(buffer.data(), 0);
}

std::string text_from_chars(const char* buffer, int32_t count) {
    if (buffer == nullptr || count < 0) return std::string();
    const size_t length = count == 0 ? std::strlen(buffer) : static_cast<size_t>(count);
    return std::string(buffer, length);
}

LRESULT choose_gadget_font(RegistryKey gadget, intptr_t font) {
    if (gadget == choose_for_new_gadgets) {
        default_gadget_font = font == no_chosen_font ? nullptr : handle_of<HFONT>(font);
        return 0;
    }
    HWND window = gadget_handle(gadget);
    if (class_name_of(window) == "ExplorerGadget") {
        window = static_cast<HWND>(GetPropA(window, window_property::compound_list_view));
    }
    return SendMessageA(window, WM_SETFONT, static_cast<WPARAM>(font), 0);
}
