// The game's description handed to the page's accessible elements (web/accessible.js, which
// the page program carries as its JavaScript's start): each call goes on to the page as it
// comes, and the page keeps its grid, live region and menu in step. Nothing here draws: the
// canvas shows the same game through the display backend.
//
// The page also builds its accessible menu from the game window's own menu: once the program
// waits for its first input, the page asks for it (tirrel_page_menu), so that the texts and
// entries it offers are the window's own, and a choice reaches the program as the same
// command (Module.tirrelWeb.command).
#include "game/window/page_description.h"

#include <emscripten.h>

#include <array>

#include "game/window/game_window.h"
#include "win32/win32_api.h"

// clang-format off
EM_JS(void, page_new_board, (int32_t columns, int32_t rows, int32_t opponent), {
    Module.tirrelPage.newBoard(columns, rows, opponent);
});

EM_JS(void, page_cell_changed, (int32_t x, int32_t y, int32_t content, int32_t last_move,
                                int32_t in_five, const char* name), {
    Module.tirrelPage.cellChanged(x, y, content, last_move !== 0, in_five !== 0, UTF8ToString(name));
});

EM_JS(void, page_cursor_changed, (int32_t x, int32_t y, int32_t shown), {
    Module.tirrelPage.cursorChanged(x, y, shown !== 0);
});

EM_JS(void, page_announce, (int32_t kind, const char* text), {
    Module.tirrelPage.announce(kind, UTF8ToString(text));
});

EM_JS(void, page_moves_changed, (const char* text), {
    Module.tirrelPage.movesChanged(UTF8ToString(text));
});

// One item of the window's menu, in the order of a walk that visits each sub-menu's items
// right after its own item: at `depth` (0 the bar), its text and, for an entry, its identifier
// (0 for an item that opens a sub-menu).
EM_JS(void, page_menu_item, (int32_t depth, const char* text, uint32_t identifier), {
    Module.tirrelPage.menuItem(depth, UTF8ToString(text), identifier);
});
// clang-format on

namespace {

void new_board(int32_t columns, int32_t rows, Opponent opponent) {
    page_new_board(columns, rows, static_cast<int32_t>(opponent));
}

void cell_changed(int32_t x, int32_t y, CellContent content, bool last_move, bool in_five,
                  const char* name) {
    page_cell_changed(x, y, static_cast<int32_t>(content), last_move ? 1 : 0, in_five ? 1 : 0,
                      name);
}

void cursor_changed(int32_t x, int32_t y, bool shown) {
    page_cursor_changed(x, y, shown ? 1 : 0);
}

void announce(AnnouncementKind kind, const char* text) {
    page_announce(static_cast<int32_t>(kind), text);
}

void moves_changed(const char* text) {
    page_moves_changed(text);
}

// Menus nest two deep in the game; a deeper one is walked as far as this.
constexpr int32_t deepest_menu = 8;

void publish_menu(HMENU menu, int32_t depth) {
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        std::array<char, 256> text{};
        GetMenuStringA(menu, static_cast<UINT>(position), text.data(),
                       static_cast<int>(text.size()), MF_BYPOSITION);
        const HMENU sub_menu = GetSubMenu(menu, position);
        const UINT identifier = sub_menu ? 0 : GetMenuItemID(menu, position);
        // Separators and entries without an identifier cannot be chosen.
        if (!sub_menu && (identifier == 0 || identifier == static_cast<UINT>(-1))) continue;
        page_menu_item(depth, text.data(), identifier);
        if (sub_menu && depth < deepest_menu) publish_menu(sub_menu, depth + 1);
    }
}

} // namespace

const DescriptionCalls page_description = {new_board, cell_changed, cursor_changed, announce,
                                           moves_changed};

// Called by the page once the program waits for input, its window and menu built.
extern "C" EMSCRIPTEN_KEEPALIVE void tirrel_page_menu() {
    const HMENU bar = GAME_WINDOW ? GetMenu(GAME_WINDOW) : nullptr;
    if (bar) publish_menu(bar, 0);
}
