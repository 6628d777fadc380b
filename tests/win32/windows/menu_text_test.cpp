// Menu texts on Windows: UTF-8 texts show as the letters they spell, other texts pass as before.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/toolkit.h"
#include "win32/windows/menu_text.h"

namespace {

// Reads the entry through the wide API, so a text stored as UTF-16 letters compares directly with
// the case's wide string. The 64-character buffer holds every text these cases use.
std::wstring shown_text(HMENU menu, UINT position) {
    wchar_t text[64] = {};
    GetMenuStringW(menu, position, text, 64, MF_BYPOSITION);
    return text;
}

// Reads through the ANSI API. It is used only where the expected text is plain ASCII, so the code
// page cannot change the result.
std::string ansi_text(HMENU menu, UINT position) {
    char text[64] = {};
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

struct TextCase {
    const char* name;
    const char* bytes;
    std::wstring shown;
    // gtest prints a parameter through PrintTo. Printing the name keeps raw non-ASCII bytes out of
    // test output.
    friend void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }
};

// Each case pairs the bytes handed over with the letters the menu must show. The two bytes D1 85
// become the single wide letter 0445, so six bytes show as five letters. An empty text must still
// give an entry, with an empty title.
const TextCase text_cases[] = {
    {"CyrillicHaBetweenDigits",
     "10\xD1\x85"
     "10",
     L"10\x0445"
     L"10"},
    {"PlainAscii", "The strong opponent", L"The strong opponent"},
    {"Empty", "", L""},
    // Not UTF-8: a byte of the ANSI code page (1252 here), handed over unchanged.
    {"AnsiCodePageByte", "Caf\xE9", L"Caf\x00E9"},
};

class MenuText : public testing::TestWithParam<TextCase> {
  protected:
    void TearDown() override { DestroyMenu(menu_); }
    // Created per test by the member initializer and destroyed in TearDown. Each case therefore
    // starts from an empty menu, where the first entry is position 0.
    HMENU menu_ = CreatePopupMenu();
};

TEST_P(MenuText, EntryShowsTheLettersOfItsText) {
    ASSERT_TRUE(append_menu_utf8(menu_, MF_STRING, 1, GetParam().bytes));
    EXPECT_EQ(shown_text(menu_, 0), GetParam().shown);
}

TEST_P(MenuText, DropDownTitleShowsTheLettersOfItsText) {
    HMENU drop_down = CreatePopupMenu();
    ASSERT_TRUE(insert_menu_utf8(menu_, 0xFFFFFFFF, MF_POPUP | MF_STRING | MF_BYCOMMAND,
                                 reinterpret_cast<UINT_PTR>(drop_down), GetParam().bytes));
    EXPECT_EQ(shown_text(menu_, 0), GetParam().shown);
    // The UTF-8 path must still attach the drop-down handle as the entry's sub-menu, not only set
    // its title.
    EXPECT_EQ(GetSubMenu(menu_, 0), drop_down);
}

INSTANTIATE_TEST_SUITE_P(Texts, MenuText, testing::ValuesIn(text_cases),
                         [](const testing::TestParamInfo<TextCase>& info) {
                             // The case name becomes the test's suffix, e.g.
                             // Texts/MenuText.EntryShowsTheLettersOfItsText/PlainAscii. Names must
                             // be unique and made of letters, digits and underscores.
                             return info.param.name;
                         });

TEST(MenuTextWithoutText, SeparatorsAndPlainEntriesKeepTheirPlaces) {
    HMENU menu = CreatePopupMenu();
    ASSERT_TRUE(append_menu_utf8(menu, MF_STRING, 1, "one"));
    // A separator passes a null text. It must still be added at position 1, so "two" keeps
    // position 2 and command 2.
    ASSERT_TRUE(append_menu_utf8(menu, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(append_menu_utf8(menu, MF_STRING, 2, "two"));
    EXPECT_EQ(GetMenuItemCount(menu), 3);
    // The mask isolates the separator bit from any other state bits GetMenuState returns.
    EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(ansi_text(menu, 2), "two");
    EXPECT_EQ(GetMenuItemID(menu, 2), 2u);
    DestroyMenu(menu);
}

// The game's sub-menu titles, built by the toolkit on a window of its own.
TEST(ToolkitMenus, SubMenuTitleShowsTheCyrillicLetter) {
    HWND window = open_top_window("menu text", 10, 10, 300, 200, 0x10CF0000, 0);
    ASSERT_NE(window, nullptr);
    HMENU bar = make_menu_bar();
    HMENU heading = add_menu_heading(bar, "New Game");
    add_nested_menu(heading, "10\xD1\x85"
                             "10");
    append_menu_entry(1, heading,
                      "20\xD1\x85"
                      "20",
                      0);
    // The bar's title is ASCII and passes unchanged. The nested menu and the entry sit at
    // positions 0 and 1 of the heading, in the order they were added.
    EXPECT_EQ(shown_text(bar, 0), L"New Game");
    EXPECT_EQ(shown_text(heading, 0), L"10\x0445"
                                      L"10");
    EXPECT_EQ(shown_text(heading, 1), L"20\x0445"
                                      L"20");
}

} // namespace
