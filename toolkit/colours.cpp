// Setting, recording, querying and answering gadget colours.
#include "toolkit/colours.h"

#include <cstring>
#include <string>

#include "toolkit/colours_internal.h"
#include "toolkit/control_classes.h"
#include "toolkit/window_properties.h"

namespace {

// Once per process (colours_internal.h).
ColourState state;

LRESULT send(HWND window, UINT message, WPARAM first, LPARAM second) {
    return SendMessageA(window, message, first, second);
}

// The inner list-view window of a compound gadget: "addparam60000" points to its handle.
HWND inner_window_of(HWND window) {
    // A window without the property gives a null handle. colour_record_of then finds no record for
    // it.
    const auto* inner = static_cast<const HWND*>(GetPropA(window, window_property::companion));
    return inner == nullptr ? nullptr : *inner;
}

// The colour record of a window: its first node, or none. A window of 0 has no record.
RegistryNode* colour_record_of(HWND window) {
    if (window == nullptr) return nullptr;
    // A record is a chain in colour_list: the window's node, then its background node, then its
    // text node.
    return registry_find(colour_list, key_of(window));
}

bool sets_background(ColourSetting kind) {
    return kind == ColourSetting::background || kind == ColourSetting::both;
}
bool sets_text(ColourSetting kind) {
    return kind == ColourSetting::text || kind == ColourSetting::both;
}

void list_view_colours(HWND window, uint32_t background, uint32_t text, ColourSetting kind) {
    if (sets_background(kind)) {
        // Also sets the background behind item text, so rows do not keep the old colour behind
        // their letters.
        send(window, LVM_SETBKCOLOR, 0, background);
        send(window, LVM_SETTEXTBKCOLOR, 0, background);
    }
    if (sets_text(kind)) send(window, LVM_SETTEXTCOLOR, 0, text);
}

void rich_edit_text_colour(HWND window, uint32_t text) {
    // The format lives in the shared state and is zeroed and sized on each call; EM_SETCHARFORMAT
    // needs cbSize. CFM_COLOR limits the change to the colour, and SCF_ALL applies it to all text.
    std::memset(&state.rich_edit_char_format, 0, sizeof state.rich_edit_char_format);
    state.rich_edit_char_format.cbSize = sizeof state.rich_edit_char_format;
    state.rich_edit_char_format.dwMask = CFM_COLOR;
    state.rich_edit_char_format.crTextColor = text;
    send(window, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&state.rich_edit_char_format));
}

} // namespace

// Gives other toolkit files the one process-wide state.
ColourState& colour_state() {
    return state;
}

// Only one pair is stored. It is used when answer_colour_request serves a combo drop list; always
// returns 1.
int32_t set_drop_list_colours(uint32_t background, uint32_t text) {
    state.drop_list.background = background;
    state.drop_list.text = text;
    return 1;
}

// Set to 1 when a window query finds no record. answer_colour_request reads the flag and clears
// it.
int32_t set_colour_miss(int32_t flag) {
    state.colour_miss = flag;
    return 1;
}

void set_class_background(HWND window, uint32_t colour) {
    // The class brush is shared by every window of the class. The invalidation with erase repaints
    // this window with the new brush.
    HBRUSH brush = CreateSolidBrush(colour);
    SetClassLongPtrA(window, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush));
    InvalidateRect(window, nullptr, TRUE);
}

namespace {

// One request to colour a window: the colours and which of them change.
struct ColourRequest {
    HWND window;
    uint32_t background;
    uint32_t text;
    ColourSetting kind;
    bool sets_background() const { return ::sets_background(kind); }
    bool sets_text() const { return ::sets_text(kind); }
};

// One row per class name. apply returns the code that tells apply_gadget_colours how to key the
// record and whether to notify the parent.
struct ClassColouring {
    const char* class_name;
    // Passes the colours on as the class takes them; returns the class's colour code.
    int32_t (*apply)(const ColourRequest& request);
};

// How each class that keeps colours of its own is told them.
constexpr ClassColouring class_colourings[] = {
    {"RichEdit20A",
     [](const ColourRequest& r) -> int32_t {
         // Both colours: the text colour first, then the background.
         if (r.sets_text()) rich_edit_text_colour(r.window, r.text);
         if (r.sets_background()) send(r.window, EM_SETBKGNDCOLOR, 0, r.background);
         // class_colour_self: the control paints these colours itself.
         return class_colour_self;
     }},
    {"tooltips_class32",
     [](const ColourRequest& r) -> int32_t {
         if (r.sets_background()) send(r.window, TTM_SETTIPBKCOLOR, r.background, 0);
         if (r.sets_text()) send(r.window, TTM_SETTIPTEXTCOLOR, r.text, 0);
         return class_colour_self;
     }},
    {"ComboBox",
     [](const ColourRequest& r) -> int32_t {
         // Stored once for all drop lists, so the combo box coloured last sets them everywhere.
         set_drop_list_colours(r.background, r.text);
         return class_colour_combo_box;
     }},
    {"SysTreeView32",
     [](const ColourRequest& r) -> int32_t {
         if (r.sets_background()) send(r.window, TVM_SETBKCOLOR, 0, r.background);
         if (r.sets_text()) send(r.window, TVM_SETTEXTCOLOR, 0, r.text);
         return class_colour_self;
     }},
    {"SysListView32",
     [](const ColourRequest& r) -> int32_t {
         list_view_colours(r.window, r.background, r.text, r.kind);
         return class_colour_self;
     }},
    {"ScrollBar",
     [](const ColourRequest& r) -> int32_t {
         set_drop_list_colours(r.background, r.text);
         // The scroll-bar code makes apply_gadget_colours send the parent a colour request, so the
         // cached brush picks up the new colours.
         return class_colour_scroll_bar;
     }},
    {"msctls_progress32",
     [](const ColourRequest& r) -> int32_t {
         if (r.sets_background()) send(r.window, PBM_SETBKCOLOR, 0, r.background);
         if (r.sets_text()) send(r.window, PBM_SETBARCOLOR, 0, r.text);
         return class_colour_plain;
     }},
    {"msctls_statusbar32",
     [](const ColourRequest& r) -> int32_t {
         // Sent for every kind, since the bar takes only a background.
         send(r.window, SB_SETBKCOLOR, 0, r.background);
         return class_colour_plain;
     }},
    {"Static",
     [](const ColourRequest& r) -> int32_t {
         // A static control keeps no colours. Invalidating it makes it ask its parent, whose
         // answer comes from the record.
         InvalidateRect(r.window, nullptr, TRUE);
         return class_colour_plain;
     }},
    {"ExplorerGadget",
     [](const ColourRequest& r) -> int32_t {
         // The colours go to the inner list view. The compound code also makes the record be keyed
         // on that inner window.
         list_view_colours(inner_window_of(r.window), r.background, r.text, r.kind);
         return class_colour_compound;
     }},
};

} // namespace

int32_t apply_class_colours(HWND window, uint32_t background, uint32_t text, ColourSetting kind) {
    const std::string name = class_name_of(window);
    // Exact class-name match; the first match wins.
    for (const ClassColouring& colouring : class_colourings)
        if (name == colouring.class_name)
            return colouring.apply(ColourRequest{window, background, text, kind});
    // Top-level windows of the toolkit and containers take the background as class brush.
    if (name.compare(0, 11, "CLASSCLASS_") == 0 || name.compare(0, 9, "Container") == 0) {
        set_class_background(window, background);
    }
    return class_colour_plain;
}

void apply_gadget_colours(int32_t gadget, uint32_t background, uint32_t text, ColourSetting kind) {
    HWND window = gadget_handle(gadget);
    const int32_t code = apply_class_colours(window, background, text, kind);
    HWND key_window = code == class_colour_compound ? inner_window_of(window) : window;

    // A static control repaints later, so the record changes before it asks for its colours.
    RegistryNode* record = colour_record_of(key_window);
    // A record with a background node is enough; the text node is optional and skipped when
    // absent.
    if (record != nullptr && record->next != nullptr) {
        RegistryNode* background_node = record->next;
        RegistryNode* text_node = background_node->next;
        if (sets_background(kind)) background_node->value = static_cast<RegistryKey>(background);
        if (sets_text(kind) && text_node != nullptr) {
            text_node->value = static_cast<RegistryKey>(text);
        }
    }
    if (code == class_colour_scroll_bar) {
        // The parent's answer brings the brush cache up to the scroll bar's new colours.
        send(GetParent(key_window), WM_CTLCOLORSCROLLBAR, 0, key_of(key_window));
    }
}

uint32_t query_gadget_colour(RegistryKey target, ColourQuery kind) {
    // For kinds 1 and 2 the target is a gadget number. For kinds 3 and 4 it is the window's
    // registry key.
    if (kind == ColourQuery::background || kind == ColourQuery::text) {
        HWND window = gadget_handle(target);
        char name[256] = {};
        GetClassNameA(window, name, static_cast<int>(sizeof name));
        // Ensures termination even when the class name fills the buffer.
        name[sizeof name - 1] = '\0';
        HWND key_window =
            std::strcmp(name, "ExplorerGadget") == 0 ? inner_window_of(window) : window;
        const RegistryNode* record = colour_record_of(key_window);
        // A gadget without a record reads 0, the same value as black, and does not set
        // colour_miss.
        if (record == nullptr || record->next == nullptr) return 0;
        if (kind == ColourQuery::background) return static_cast<uint32_t>(record->next->value);
        const RegistryNode* text_node = record->next->next;
        return text_node == nullptr ? 0 : static_cast<uint32_t>(text_node->value);
    }
    if (kind == ColourQuery::background_of_window || kind == ColourQuery::text_of_window) {
        const RegistryNode* record = colour_record_of(handle_of<HWND>(target));
        const RegistryNode* field = record == nullptr ? nullptr : record->next;
        if (field != nullptr && kind == ColourQuery::text_of_window) field = field->next;
        // Unlike the gadget kinds, a miss sets colour_miss, so answer_colour_request keeps its
        // current brush.
        if (field == nullptr) {
            set_colour_miss(1);
            return 0;
        }
        return static_cast<uint32_t>(field->value);
    }
    return 0;
}

HBRUSH answer_colour_request(HDC device_context, HWND control, HWND receiver, UINT message) {
    const int32_t code = classify_control(control);
    if (code == control_combo_drop_list) {
        SetBkColor(device_context, state.drop_list.background);
        SetTextColor(device_context, state.drop_list.text);
        // Combo drop lists get the stored drop-list colours, but the cached brush is returned
        // whatever colour it holds.
        return state.brush_cache.brush;
    }
    const RegistryKey control_key = key_of(control);
    const uint32_t text = query_gadget_colour(control_key, ColourQuery::text_of_window);
    // A scroll bar whose recorded text colour is 0 gets light_grey. If the text query missed,
    // colour_miss is already 1, and the branch below returns the cached brush instead.
    const uint32_t colour =
        code == control_scroll_bar && text == 0
            ? light_grey
            : query_gadget_colour(control_key, ColourQuery::background_of_window);
    // A miss in either query returns the cached brush and clears the flag. The device context's
    // colours are left unchanged.
    if (state.colour_miss == 1) {
        set_colour_miss(0);
        return state.brush_cache.brush;
    }
    // One brush is cached per (colour, receiver, message). Any change deletes it and creates
    // another, so a caller must not keep a returned brush past the next request that differs.
    if (colour != state.brush_cache.colour || receiver != state.brush_cache.window ||
        message != state.brush_cache.message) {
        state.brush_cache.colour = colour;
        state.brush_cache.window = receiver;
        state.brush_cache.message = message;
        if (state.brush_cache.brush != nullptr) DeleteObject(state.brush_cache.brush);
        state.brush_cache.brush = CreateSolidBrush(colour);
    }
    // With no device context, only the brush is produced.
    if (device_context != nullptr) {
        SetBkColor(device_context, colour);
        SetTextColor(device_context, query_gadget_colour(control_key, ColourQuery::text_of_window));
    }
    return state.brush_cache.brush;
}
