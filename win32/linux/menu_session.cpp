// The modal menu session of the Linux Win32 subset.
//
// Notes: a sub-menu opens as soon as the mouse rests on its item (Windows waits a moment);
// WM_ENTERIDLE is not sent; the pixels under the drop-downs are saved and put back when they
// close, so the owner gets no WM_PAINT for them (as with the save-bits of Windows menus). A
// button press outside the menus ends the session; a press in the owner's own framebuffer is
// consumed, one elsewhere is given back to be delivered normally. Running out of input
// cancels the session, which keeps headless programs from hanging, and so does the program
// losing the keyboard focus. WM_CAPTURECHANGED is not sent (the mouse is not captured), and the
// answer to WM_MENUCHAR is not read: a character that is no item's mnemonic selects nothing.
#include "win32/linux/menu_session.h"

#include <algorithm>
#include <string>
#include <vector>

#include "win32/linux/menu_layout.h"

namespace {

struct OpenPopup {
    menu::PopupLayout layout;
    int selected = -1;
};

class Session {
  public:
    explicit Session(const MenuSessionHost& host) : host_(host) {}

    UINT run(MenuSessionStart start, POINT start_point, uint32_t start_character);

  private:
    enum class Outcome { going_on, cancelled, chosen };
    // How an item came to be selected (WM_MENUSELECT carries MF_MOUSESELECT for the mouse).
    enum class SelectedBy { keyboard, mouse };
    // Whether selecting a heading opens its drop-down.
    enum class DropDown { closed, open };

    // Messages.
    void select_message(HMENU menu, int position, SelectedBy by);
    void open_popup_of(HMENU parent, int position);
    void open_drop_down(int heading);
    void open_sub_menu(int position);
    void close_popups_deeper_than(size_t keep);

    // Input.
    Outcome on_mouse(const InputEvent& event, POINT point, bool over_owner);
    Outcome on_key(uint32_t virtual_key);
    Outcome on_character(uint32_t character);
    void select_first_item(size_t depth);
    void select_heading(int heading, SelectedBy by, DropDown drop_down);
    void select_item(size_t level, int position, SelectedBy by);
    Outcome choose(const menu::Item& item);
    int step_selection(const OpenPopup& popup, int direction) const;

    // Pixels.
    void redraw();
    void restore_all();

    const MenuSessionHost& host_;
    std::vector<RECT> headings_;
    int heading_ = -1;
    std::vector<OpenPopup> popups_;
    UINT chosen_ = 0;
    bool started_by_mouse_ = true;

    Framebuffer* framebuffer_ = nullptr;
    std::vector<uint32_t> saved_;
    int saved_width_ = 0;
    int saved_height_ = 0;
    std::vector<RECT> drawn_;
};

RECT unite(const RECT& first, const RECT& second) {
    if (first.right <= first.left || first.bottom <= first.top) return second;
    if (second.right <= second.left || second.bottom <= second.top) return first;
    return RECT{std::min(first.left, second.left), std::min(first.top, second.top),
                std::max(first.right, second.right), std::max(first.bottom, second.bottom)};
}

const menu::Item* item_of(HMENU handle, int position) {
    const menu::Menu* owner = menu::find(handle);
    if (owner == nullptr || position < 0 || static_cast<size_t>(position) >= owner->items.size())
        return nullptr;
    return &owner->items[static_cast<size_t>(position)];
}

// The lower-case form of an ASCII letter, anything else as it is.
uint32_t folded(uint32_t character) {
    return character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character;
}

// The position of the first item whose mnemonic (the character after a single '&' in its text)
// is `character`, or -1.
int mnemonic_position(HMENU handle, uint32_t character) {
    const menu::Menu* owner = menu::find(handle);
    if (owner == nullptr) return -1;
    for (size_t position = 0; position < owner->items.size(); ++position) {
        const std::string& text = owner->items[position].text;
        for (size_t index = 0; index + 1 < text.size(); ++index) {
            if (text[index] != '&') continue;
            if (text[index + 1] == '&') {
                ++index; // "&&" stands for '&'
                continue;
            }
            if (folded(static_cast<unsigned char>(text[index + 1])) == folded(character))
                return static_cast<int>(position);
            break;
        }
    }
    return -1;
}

void Session::select_message(HMENU menu, int position, SelectedBy by) {
    const menu::Item* item = item_of(menu, position);
    if (item == nullptr) return;
    UINT flags = MF_HILITE | (item->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP));
    if (by == SelectedBy::mouse) flags |= MF_MOUSESELECT;
    const UINT identifier =
        item->opens_sub_menu() ? static_cast<UINT>(position) : static_cast<UINT>(item->id);
    host_.send(WM_MENUSELECT, MAKEWPARAM(identifier, flags), reinterpret_cast<LPARAM>(menu));
}

// Opens the menu that item `position` of `parent` leads to: a drop-down under a heading of the
// bar, or a sub-menu beside an item of the innermost open menu. The owner's WM_INITMENUPOPUP
// may change or destroy menus, so everything is looked up again after it.
void Session::open_popup_of(HMENU parent, int position) {
    const menu::Item* item = item_of(parent, position);
    if (item == nullptr || !item->opens_sub_menu() || !item->is_enabled() ||
        menu::find(item->sub_menu) == nullptr)
        return;
    const HMENU sub_menu = item->sub_menu;
    host_.send(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub_menu), MAKELPARAM(position, FALSE));
    Framebuffer* framebuffer = host_.framebuffer();
    if (framebuffer == nullptr || menu::find(sub_menu) == nullptr) return;
    if (parent == host_.bar) {
        popups_.push_back(
            OpenPopup{menu::lay_out_drop_down(sub_menu, headings_[static_cast<size_t>(position)],
                                              framebuffer->width, framebuffer->height)});
        return;
    }
    // A sub-menu is placed beside its parent's item: the parent must still be there.
    if (menu::find(parent) == nullptr) return;
    const OpenPopup& still_parent = popups_.back();
    if (static_cast<size_t>(position) >= still_parent.layout.items.size()) return;
    popups_.push_back(
        OpenPopup{menu::lay_out_sub_menu(sub_menu, still_parent.layout.frame,
                                         still_parent.layout.items[static_cast<size_t>(position)],
                                         framebuffer->width, framebuffer->height)});
}

void Session::open_drop_down(int heading) {
    open_popup_of(host_.bar, heading);
}

void Session::open_sub_menu(int position) {
    open_popup_of(popups_.back().layout.menu, position);
}

void Session::close_popups_deeper_than(size_t keep) {
    while (popups_.size() > keep) {
        const HMENU closing = popups_.back().layout.menu;
        popups_.pop_back();
        host_.send(WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(closing), 0);
    }
}

void Session::select_heading(int heading, SelectedBy by, DropDown drop_down) {
    close_popups_deeper_than(0);
    heading_ = heading;
    select_message(host_.bar, heading, by);
    if (drop_down == DropDown::open) open_drop_down(heading);
}

void Session::select_item(size_t level, int position, SelectedBy by) {
    close_popups_deeper_than(level + 1);
    OpenPopup& popup = popups_[level];
    popup.selected = position;
    const menu::Item* item = item_of(popup.layout.menu, position);
    if (item == nullptr || item->is_separator()) {
        popup.selected = -1;
        return;
    }
    const bool opens_sub_menu = item->opens_sub_menu();
    // The owner's WM_MENUSELECT may change or destroy the menu: nothing read before it is used
    // after it, and the session goes on only while the item is still there.
    select_message(popup.layout.menu, position, by);
    if (by != SelectedBy::mouse || !opens_sub_menu || level >= popups_.size()) return;
    item = item_of(popups_[level].layout.menu, position);
    if (item != nullptr && item->opens_sub_menu()) open_sub_menu(position);
}

Session::Outcome Session::choose(const menu::Item& item) {
    if (item.is_separator() || item.opens_sub_menu() || !item.is_enabled())
        return Outcome::going_on;
    chosen_ = static_cast<UINT>(item.id);
    return Outcome::chosen;
}

Session::Outcome Session::on_mouse(const InputEvent& event, POINT point, bool over_owner) {
    // The innermost open menu under the point, if any.
    int level = -1;
    int position = -1;
    if (over_owner) {
        for (size_t index = popups_.size(); index-- > 0;) {
            if (PtInRect(&popups_[index].layout.frame, point)) {
                level = static_cast<int>(index);
                position = menu::item_at(popups_[index].layout.items, point);
                break;
            }
        }
    }
    const int heading = (over_owner && level < 0 && PtInRect(&host_.bar_rect, point))
                            ? menu::item_at(headings_, point)
                            : -1;
    const bool left_button = event.button == InputButton::left;

    switch (event.kind) {
    case InputKind::mouse_move:
        if (level >= 0 && position >= 0 &&
            position != popups_[static_cast<size_t>(level)].selected) {
            select_item(static_cast<size_t>(level), position, SelectedBy::mouse);
        } else if (heading >= 0 && heading != heading_ && !popups_.empty()) {
            select_heading(heading, SelectedBy::mouse, DropDown::open);
        }
        return Outcome::going_on;
    case InputKind::button_down:
        if (level >= 0) {
            if (position >= 0 && position != popups_[static_cast<size_t>(level)].selected) {
                select_item(static_cast<size_t>(level), position, SelectedBy::mouse);
            }
            return Outcome::going_on;
        }
        if (heading >= 0) {
            if (heading == heading_ && !popups_.empty())
                return Outcome::cancelled; // a second press closes
            select_heading(heading, SelectedBy::mouse, DropDown::open);
            return Outcome::going_on;
        }
        {
            const bool inside_owner = over_owner && [&] {
                const RECT framebuffer_bounds{0, 0, framebuffer_->width, framebuffer_->height};
                return PtInRect(&framebuffer_bounds, point) != FALSE;
            }();
            if (!inside_owner) host_.give_back(event);
        }
        return Outcome::cancelled;
    case InputKind::button_up:
        if (!left_button) return Outcome::going_on;
        if (level >= 0 && position >= 0) {
            const menu::Item* item =
                item_of(popups_[static_cast<size_t>(level)].layout.menu, position);
            return item == nullptr ? Outcome::going_on : choose(*item);
        }
        if (heading >= 0 && heading == heading_) {
            const menu::Item* item = item_of(host_.bar, heading);
            if (item != nullptr && !item->opens_sub_menu()) return choose(*item);
        }
        return Outcome::going_on;
    default:
        return Outcome::going_on;
    }
}

int Session::step_selection(const OpenPopup& popup, int direction) const {
    const menu::Menu* owner = menu::find(popup.layout.menu);
    if (owner == nullptr || owner->items.empty()) return -1;
    const int count = static_cast<int>(owner->items.size());
    int position = popup.selected;
    for (int step = 0; step < count; ++step) {
        position =
            position < 0 ? (direction > 0 ? 0 : count - 1) : (position + direction + count) % count;
        if (!owner->items[static_cast<size_t>(position)].is_separator()) return position;
    }
    return -1;
}

Session::Outcome Session::on_key(uint32_t virtual_key) {
    const int heading_count = static_cast<int>(headings_.size());
    switch (virtual_key) {
    case VK_ESCAPE:
        if (popups_.empty()) return Outcome::cancelled;
        close_popups_deeper_than(popups_.size() - 1);
        return Outcome::going_on;
    case VK_MENU:
    case VK_F10:
        return Outcome::cancelled;
    case VK_DOWN:
    case VK_UP: {
        if (popups_.empty()) {
            open_drop_down(heading_);
            if (popups_.empty()) return Outcome::going_on;
        }
        OpenPopup& innermost = popups_.back();
        const int position = step_selection(innermost, virtual_key == VK_DOWN ? 1 : -1);
        if (position >= 0) select_item(popups_.size() - 1, position, SelectedBy::keyboard);
        return Outcome::going_on;
    }
    case VK_RIGHT:
    case VK_LEFT: {
        if (virtual_key == VK_RIGHT && !popups_.empty()) {
            const menu::Item* item = item_of(popups_.back().layout.menu, popups_.back().selected);
            if (item != nullptr && item->opens_sub_menu()) {
                open_sub_menu(popups_.back().selected);
                if (popups_.size() > 1) {
                    const int first = step_selection(popups_.back(), 1);
                    if (first >= 0) select_item(popups_.size() - 1, first, SelectedBy::keyboard);
                }
                return Outcome::going_on;
            }
        }
        if (virtual_key == VK_LEFT && popups_.size() > 1) {
            close_popups_deeper_than(popups_.size() - 1);
            return Outcome::going_on;
        }
        if (heading_count == 0) return Outcome::going_on;
        const bool was_open = !popups_.empty();
        const int next =
            (heading_ + (virtual_key == VK_RIGHT ? 1 : -1) + heading_count) % heading_count;
        select_heading(next, SelectedBy::keyboard, was_open ? DropDown::open : DropDown::closed);
        return Outcome::going_on;
    }
    case VK_RETURN:
    case VK_SPACE: {
        if (popups_.empty()) {
            const menu::Item* item = item_of(host_.bar, heading_);
            if (item == nullptr) return Outcome::going_on;
            if (!item->opens_sub_menu()) return choose(*item);
            open_drop_down(heading_);
            return Outcome::going_on;
        }
        const menu::Item* item = item_of(popups_.back().layout.menu, popups_.back().selected);
        if (item == nullptr) return Outcome::going_on;
        if (item->opens_sub_menu()) {
            open_sub_menu(popups_.back().selected);
            return Outcome::going_on;
        }
        return choose(*item);
    }
    default:
        if ((virtual_key >= 'A' && virtual_key <= 'Z') ||
            (virtual_key >= '0' && virtual_key <= '9'))
            return on_character(folded(virtual_key));
        return Outcome::going_on;
    }
}

// Selects the first entry of the menu just opened, if it opened: `depth` menus are open then.
void Session::select_first_item(size_t depth) {
    if (popups_.size() != depth) return;
    const int first = step_selection(popups_.back(), 1);
    if (first >= 0) select_item(depth - 1, first, SelectedBy::keyboard);
}

// A character typed in the session, or the one that started it: the item of the innermost
// open menu (or the heading of the bar) with that mnemonic opens, or is chosen. With none, the
// owner hears of the character; a session that has nothing selected yet then ends.
Session::Outcome Session::on_character(uint32_t character) {
    const bool in_popup = !popups_.empty();
    const HMENU menu = in_popup ? popups_.back().layout.menu : host_.bar;
    const int position = mnemonic_position(menu, character);
    if (position < 0) {
        host_.send(WM_MENUCHAR, MAKEWPARAM(character, in_popup ? MF_POPUP : 0),
                   reinterpret_cast<LPARAM>(menu));
        return heading_ < 0 ? Outcome::cancelled : Outcome::going_on;
    }
    if (!in_popup) {
        select_heading(position, SelectedBy::keyboard, DropDown::open);
        select_first_item(1);
        return Outcome::going_on;
    }
    const size_t depth = popups_.size();
    select_item(depth - 1, position, SelectedBy::keyboard);
    const menu::Item* item = item_of(menu, position);
    if (item == nullptr || popups_.size() != depth) return Outcome::going_on;
    if (!item->opens_sub_menu()) return choose(*item);
    open_sub_menu(position);
    select_first_item(depth + 1);
    return Outcome::going_on;
}

void Session::redraw() {
    Framebuffer* framebuffer = host_.framebuffer();
    framebuffer_ = framebuffer;
    if (framebuffer == nullptr) return;
    if (framebuffer->width != saved_width_ || framebuffer->height != saved_height_) {
        // The window changed size meanwhile and repaints itself: start from what it shows.
        saved_ = framebuffer->pixels;
        saved_width_ = framebuffer->width;
        saved_height_ = framebuffer->height;
        drawn_.clear();
    }
    RECT damage = host_.bar_rect;
    for (const RECT& area : drawn_) {
        const RECT clipped{std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0),
                           std::min<LONG>(area.right, framebuffer->width),
                           std::min<LONG>(area.bottom, framebuffer->height)};
        for (LONG y = clipped.top; y < clipped.bottom; ++y) {
            const size_t offset = static_cast<size_t>(y) * static_cast<size_t>(framebuffer->width);
            std::copy(saved_.begin() +
                          static_cast<ptrdiff_t>(offset + static_cast<size_t>(clipped.left)),
                      saved_.begin() +
                          static_cast<ptrdiff_t>(offset + static_cast<size_t>(clipped.right)),
                      framebuffer->pixels.begin() +
                          static_cast<ptrdiff_t>(offset + static_cast<size_t>(clipped.left)));
        }
        damage = unite(damage, area);
    }
    drawn_.clear();
    const menu::HeadingLook look =
        heading_ < 0 ? menu::HeadingLook::normal
                     : (popups_.empty() ? menu::HeadingLook::hot : menu::HeadingLook::open);
    menu::paint_bar(host_.bar, *framebuffer, host_.bar_rect, heading_, look);
    for (const OpenPopup& popup : popups_) {
        menu::paint_popup(popup.layout, *framebuffer, popup.selected);
        drawn_.push_back(popup.layout.frame);
        damage = unite(damage, popup.layout.frame);
    }
    host_.present(damage);
}

void Session::restore_all() {
    popups_.clear();
    heading_ = -1;
    redraw();
}

UINT Session::run(MenuSessionStart start, POINT start_point, uint32_t start_character) {
    started_by_mouse_ = start == MenuSessionStart::mouse;
    headings_ = menu::lay_out_bar(host_.bar, host_.bar_rect);
    if (Framebuffer* framebuffer = host_.framebuffer()) {
        saved_ = framebuffer->pixels;
        saved_width_ = framebuffer->width;
        saved_height_ = framebuffer->height;
        framebuffer_ = framebuffer;
    }
    host_.send(WM_ENTERMENULOOP, FALSE, 0);
    host_.send(WM_INITMENU, reinterpret_cast<WPARAM>(host_.bar), 0);

    Outcome outcome = Outcome::going_on;
    const int first_heading =
        started_by_mouse_ ? menu::item_at(headings_, start_point) : (headings_.empty() ? -1 : 0);
    if (first_heading < 0 || menu::find(host_.bar) == nullptr) {
        outcome = Outcome::cancelled;
    } else if (!started_by_mouse_ && start_character != 0) {
        outcome = on_character(start_character);
    } else {
        select_heading(first_heading, started_by_mouse_ ? SelectedBy::mouse : SelectedBy::keyboard,
                       started_by_mouse_ ? DropDown::open : DropDown::closed);
    }

    while (outcome == Outcome::going_on) {
        redraw();
        if (framebuffer_ == nullptr || menu::find(host_.bar) == nullptr) {
            outcome = Outcome::cancelled;
            break;
        }
        InputEvent event;
        if (!host_.next_input(&event)) {
            outcome = Outcome::cancelled;
            break;
        }
        switch (event.kind) {
        case InputKind::mouse_move:
        case InputKind::button_down:
        case InputKind::button_up: {
            POINT point = event.point;
            bool over_owner = event.window == host_.window;
            if (!over_owner) over_owner = host_.owner_point(event, &point);
            outcome = on_mouse(event, point, over_owner);
            break;
        }
        case InputKind::key_down:
            outcome = on_key(event.virtual_key);
            break;
        case InputKind::close_request:
        case InputKind::menu_command:
        case InputKind::focus_lost:
            host_.give_back(event);
            outcome = Outcome::cancelled;
            break;
        default:
            break;
        }
    }

    close_popups_deeper_than(0);
    restore_all();
    host_.send(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    host_.send(WM_EXITMENULOOP, FALSE, 0);
    if (outcome == Outcome::chosen) {
        host_.post(WM_COMMAND, MAKEWPARAM(chosen_, 0), 0);
        return chosen_;
    }
    return 0;
}

} // namespace

namespace {
int sessions_running = 0; // a session may open another only through a nested message loop
} // namespace

UINT run_menu_session(const MenuSessionHost& host, MenuSessionStart start, POINT start_point,
                      uint32_t start_character) {
    Session session(host);
    ++sessions_running;
    const UINT chosen = session.run(start, start_point, start_character);
    --sessions_running;
    return chosen;
}

bool menu_session_running() {
    return sessions_running > 0;
}
