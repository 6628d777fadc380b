// Translation of WM_NOTIFY into notification details, commands and button messages.
#include "toolkit/notifications.h"

#include <cstring>
#include <string>

#include "toolkit/control_classes.h"
#include "toolkit/registry.h"
#include "toolkit/window_properties.h"

namespace {

// What the last notifications said, for the program to ask later.
struct NotifyDetails {
    int32_t notify_gadget = 0;
    int32_t item = 0;
    int32_t sub_item = 0;
    int32_t column = -1;
    int32_t key_flags = 0;
    int32_t tree_gadget = 0;
    HTREEITEM tree_item = nullptr;
    int32_t consumed = 0;
};

// A notification code without a name of its own, whose record is read as a list view's.
constexpr UINT unnamed_list_view_notification = NM_FIRST - 9;

// Process-wide: notifications of every window feed the one pump of the thread. The column
// starts at -1 by constant initialisation, before any code of the program runs.
NotifyDetails notify_details;

// A command made from a notification: marked so that the pump takes it as a gadget event.
void send_gadget_command(HWND window, UINT_PTR identifier) {
    SetPropA(window, window_property::notified_command, handle_of<HANDLE>(1));
    SendMessageA(window, WM_COMMAND, LOWORD(identifier), key_of(window));
}

// The page window of the tab control's current tab, or none.
HWND current_tab_page(HWND tab_control) {
    const LRESULT selected = SendMessageA(tab_control, TCM_GETCURSEL, 0, 0);
    if (selected < 0) return nullptr;
    TCITEMA tab = {};
    tab.mask = TCIF_PARAM;
    if (SendMessageA(tab_control, TCM_GETITEMA, static_cast<WPARAM>(selected),
                     reinterpret_cast<LPARAM>(&tab)) == 0) {
        return nullptr;
    }
    return handle_of<HWND>(tab.lParam);
}

void supply_tooltip_text(HWND window, const NMHDR* header) {
    const std::string name = std::to_string(header->idFrom);
    const auto* text = static_cast<const char*>(GetPropA(window, name.c_str()));
    if (text == nullptr) return;
    // The record's const-ness is the sender's: the text field is there to be filled.
    auto* record = reinterpret_cast<NMTTDISPINFOA*>(const_cast<NMHDR*>(header));
    const size_t length = strnlen(text, sizeof record->szText - 1);
    std::memcpy(record->szText, text, length);
    record->szText[length] = '\0';
}

} // namespace

int32_t notify_consumed() {
    return notify_details.consumed;
}
void clear_notify_consumed() {
    notify_details.consumed = 0;
}

int32_t take_notify_gadget() {
    const int32_t gadget = notify_details.notify_gadget;
    notify_details.notify_gadget = 0;
    return gadget;
}
int32_t notify_item() {
    return notify_details.item;
}
int32_t notify_subitem() {
    return notify_details.sub_item;
}
int32_t take_notify_column() {
    const int32_t column = notify_details.column;
    notify_details.column = -1;
    return column;
}
int32_t notify_key_flags() {
    return notify_details.key_flags;
}
HTREEITEM notify_tree_item() {
    return notify_details.tree_item;
}
int32_t take_notify_tree_gadget() {
    const int32_t gadget = notify_details.tree_gadget;
    notify_details.tree_gadget = 0;
    return gadget;
}

void translate_notification(HWND window, const NMHDR* header) {
    if (header == nullptr) return;
    const int32_t sender = classify_control(header->hwndFrom);
    const auto identifier = static_cast<int32_t>(header->idFrom);
    switch (header->code) {
    case NM_CLICK:
        notify_details.notify_gadget = identifier;
        // Only a list view sends the full item-activation record; shorter records of
        // other senders leave the item fields as they were.
        if (sender == control_list_view) {
            const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
            notify_details.item = click->iItem;
            notify_details.sub_item = click->iSubItem;
            notify_details.key_flags = static_cast<int32_t>(click->uKeyFlags);
        }
        if (sender == control_tab) {
            SendMessageA(window, WM_LBUTTONDOWN, 0, 0);
        } else {
            send_gadget_command(window, header->idFrom);
        }
        break;
    case NM_RCLICK:
        if (sender == control_tab) {
            notify_details.notify_gadget = identifier;
            SendMessageA(window, WM_RBUTTONDOWN, 0, 0);
        }
        break;
    case NM_DBLCLK:
        SendMessageA(window, WM_LBUTTONDBLCLK, 0, 0);
        if (sender == control_list_view) notify_details.notify_gadget = identifier;
        break;
    case LVN_COLUMNCLICK: {
        const auto* list = reinterpret_cast<const NMLISTVIEW*>(header);
        notify_details.notify_gadget = identifier;
        notify_details.column = list->iSubItem;
        notify_details.item = list->iItem;
        notify_details.sub_item = list->iSubItem;
        notify_details.consumed = 1;
        send_gadget_command(window, header->idFrom);
        break;
    }
    case unnamed_list_view_notification: {
        const auto* list = reinterpret_cast<const NMLISTVIEW*>(header);
        notify_details.column = list->iSubItem;
        notify_details.item = list->iItem;
        break;
    }
    case TVN_SELCHANGEDA: {
        const auto* tree = reinterpret_cast<const NMTREEVIEWA*>(header);
        notify_details.consumed = 1;
        notify_details.tree_gadget = identifier;
        notify_details.tree_item = tree->itemNew.hItem;
        break;
    }
    case TTN_NEEDTEXTA:
        supply_tooltip_text(window, header);
        break;
    case TCN_SELCHANGE:
        if (HWND page = current_tab_page(header->hwndFrom); page != nullptr) {
            ShowWindow(page, SW_SHOWNORMAL);
        }
        notify_details.consumed = 1;
        send_gadget_command(window, header->idFrom);
        break;
    case TCN_SELCHANGING:
        if (HWND page = current_tab_page(header->hwndFrom); page != nullptr) {
            ShowWindow(page, SW_HIDE);
        }
        break;
    default:
        break;
    }
}
