// Static-text gadgets, their registration and release, and the control classes they report.
#include "tests/toolkit/toolkit_fixture.h"

#include <cstdlib>
#include <cstring>

namespace {

using namespace toolkit_test;

// Centred text that also notifies its parent when clicked; every cell in these tests shares this
// style, so only position and text vary.
constexpr uint32_t cell_style = SS_CENTER | SS_NOTIFY;

// Lays gadgets out 20 to a row in 20-pixel squares starting at (2, 8), with column (gadget - 1) %
// 20 and row (gadget - 1) / 20: gadget 7 sits at (122, 8), gadget 21 wraps to (2, 28) and gadget
// 400 ends at (382, 388).
HWND make_cell(int32_t gadget, const std::string& text = "") {
    return create_text_gadget(gadget, 2 + ((gadget - 1) % 20) * 20, 8 + ((gadget - 1) / 20) * 20,
                              20, 20, text, cell_style);
}

using Gadgets = ToolkitWindow;

// One creation has to agree everywhere: parent, control ID, class name, classification and the
// registry lookups in both directions.
TEST_F(Gadgets, CellIsAStaticChildOfTheCurrentWindowNamedByItsNumber) {
    HWND cell = make_cell(7);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(GetParent(cell), window);
    EXPECT_EQ(GetDlgCtrlID(cell), 7);
    EXPECT_EQ(class_name_of(cell), "Static");
    EXPECT_EQ(classify_control(cell), control_static);
    EXPECT_EQ(gadget_handle(7), cell);
    EXPECT_EQ(gadget_number_of(cell), 7);
    // 0x50000000 is WS_CHILD | WS_VISIBLE, and masking checks that both bits are set without
    // pinning down the other style bits.
    EXPECT_EQ(static_cast<uint32_t>(GetWindowLongA(cell, GWL_STYLE)) & 0x50000000u, 0x50000000u);
}

TEST_F(Gadgets, TextIsWrittenAndReadByNumber) {
    make_cell(1);
    make_cell(2, "O");
    // A cell made without text reads back as an empty string rather than failing.
    EXPECT_EQ(read_gadget_text(1), "");
    EXPECT_EQ(read_gadget_text(2), "O");
    // A successful write returns nonzero, and writing the empty string below counts as a success
    // too.
    EXPECT_NE(write_gadget_text(1, "X"), 0);
    EXPECT_EQ(read_gadget_text(1), "X");
    EXPECT_NE(write_gadget_text(1, ""), 0);
    EXPECT_EQ(read_gadget_text(1), "");
    // The literal is split so the \x85 escape cannot swallow the digits after it as more hex
    // characters; the read-back then checks the bytes arrive unchanged.
    EXPECT_NE(write_gadget_text(2, "10\xD1\x85"
                                   "10"),
              0)
        << "bytes go through unchanged";
    EXPECT_EQ(read_gadget_text(2), "10\xD1\x85"
                                   "10");
}

TEST_F(Gadgets, MissingGadgetsReadEmptyAndIgnoreWrites) {
    make_cell(3, "X");
    // Gadget 3 is made and released so that a once-valid number is among the missing ones.
    release_gadget(3);
    // Covers a released number, one never made, zero and a large number, each of which must read
    // empty and refuse a write with 0.
    const int32_t missing[] = {3, 4, 0, 65535};
    for (int32_t gadget : missing) {
        EXPECT_EQ(read_gadget_text(gadget), "") << gadget;
        EXPECT_EQ(write_gadget_text(gadget, "X"), 0) << gadget;
    }
}

// A count of 0 reads up to the first NUL, while a positive count takes exactly that many
// characters, NULs included: 0 gives "ab", 1 gives "a", 4 gives "ab\0c".
TEST(TextFromChars, CountOrFirstNulDecides) {
    const char buffer[] = {'a', 'b', '\0', 'c', 'd'};
    const struct {
        int32_t count;
        std::string text;
    } cases[] = {{0, "ab"}, {1, "a"}, {4, std::string("ab\0c", 4)}, {5, std::string(buffer, 5)}};
    for (const auto& c : cases)
        EXPECT_EQ(text_from_chars(buffer, c.count), c.text) << c.count;
    EXPECT_EQ(text_from_chars("", 0), "");
}

TEST_F(Gadgets, NewCellHasTheDefaultColourRecord) {
    HWND cell = make_cell(9);
    // A new cell gets its colour record at once, with background 0xF0F0F0 and text 0, and that
    // record is the only one.
    EXPECT_EQ(query_gadget_colour(9, colour_background), 0xF0F0F0u);
    EXPECT_EQ(query_gadget_colour(9, colour_text), 0u);
    EXPECT_EQ(colour_record_windows(), std::vector<HWND>{cell});
}

// Re-creating number 5 destroys the old window, and both the registry and the colour list keep one
// entry for it, now after 6, so the number moves to the end instead of keeping its place.
TEST_F(Gadgets, RecreatingANumberLeavesOnePairAndOneRecord) {
    HWND first = make_cell(5, "X");
    make_cell(6);
    // Colours are set before re-creation so the later queries can show they are not carried over.
    apply_gadget_colours(5, 0xFFFFFF, 0xFF, colour_both);
    HWND second = make_cell(5);
    EXPECT_NE(second, first);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(gadget_handle(5), second);
    EXPECT_EQ(gadget_numbers(), (std::vector<RegistryKey>{6, 5}));
    EXPECT_EQ(colour_record_windows(), (std::vector<HWND>{gadget_handle(6), second}));
    EXPECT_EQ(query_gadget_colour(5, colour_background), 0xF0F0F0u) << "a fresh record";
    EXPECT_EQ(query_gadget_colour(5, colour_text), 0u);
    EXPECT_EQ(read_gadget_text(5), "");
}

// Releasing 3 out of 1 to 5 must leave the others' handles, order, numbers and default colours as
// they were.
TEST_F(Gadgets, ReleaseRemovesExactlyThatCell) {
    for (int32_t gadget = 1; gadget <= 5; ++gadget)
        make_cell(gadget);
    HWND third = gadget_handle(3);
    release_gadget(3);
    EXPECT_FALSE(IsWindow(third));
    EXPECT_EQ(gadget_handle(3), nullptr);
    EXPECT_EQ(gadget_numbers(), (std::vector<RegistryKey>{1, 2, 4, 5}));
    EXPECT_EQ(colour_record_windows(), (std::vector<HWND>{gadget_handle(1), gadget_handle(2),
                                                          gadget_handle(4), gadget_handle(5)}));
    for (int32_t gadget : {1, 2, 4, 5}) {
        EXPECT_EQ(gadget_number_of(gadget_handle(gadget)), gadget);
        EXPECT_EQ(query_gadget_colour(gadget, colour_background), 0xF0F0F0u);
    }
    // A second release of the same number finds nothing and leaves the registry unchanged.
    release_gadget(3);
    EXPECT_EQ(gadget_numbers(), (std::vector<RegistryKey>{1, 2, 4, 5})) << "second release";
}

// With nothing registered, a release must neither touch the current window nor leave any entry
// behind.
TEST_F(Gadgets, ReleasingBeforeAnyCellChangesNothing) {
    release_gadget(1);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(gadget_numbers().empty());
    EXPECT_TRUE(colour_record_windows().empty());
}

// The game's own sequence: a 20 x 20 board, a menu bar, then every cell released.
TEST_F(Gadgets, ReleasingAWholeBoardLeavesOnlyTheMenuBar) {
    // Fills all 400 places of the 20 by 20 layout in make_cell.
    for (int32_t gadget = 1; gadget <= 400; ++gadget)
        make_cell(gadget);
    HMENU bar = make_menu_bar();
    add_menu_heading(bar, "New Game");
    for (int32_t gadget = 1; gadget <= 400; ++gadget)
        release_gadget(gadget);
    // The menu bar is registered under key_of(bar) and maps to the window itself, so once every
    // cell is gone it is the only entry and the colour list is empty down to its head.
    EXPECT_EQ(gadget_numbers(), std::vector<RegistryKey>{key_of(bar)});
    EXPECT_EQ(gadget_handle(key_of(bar)), window);
    EXPECT_TRUE(colour_record_windows().empty());
    EXPECT_EQ(colour_list->first, nullptr);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(GetMenu(window), bar);
}

// With no current window the creation fails, yet number 8 is still registered with a null handle;
// reading, colouring and releasing it must cope with that, and the release must not destroy the
// test window.
TEST_F(Gadgets, FailedCreationRegistersHandleZero) {
    set_current_window(nullptr);
    EXPECT_EQ(make_cell(8), nullptr);
    EXPECT_EQ(gadget_numbers(), std::vector<RegistryKey>{8});
    EXPECT_EQ(read_gadget_text(8), "");
    apply_gadget_colours(8, 0xFF, 0xFF, colour_both);
    release_gadget(8);
    EXPECT_TRUE(gadget_numbers().empty());
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(Gadgets, ChosenFontGoesToLaterGadgetsOnly) {
    HWND before = make_cell(1);
    // The font of a cell made before any choice serves as the standard to compare against.
    const LRESULT standard_font = SendMessageA(before, WM_GETFONT, 0, 0);
    auto font = reinterpret_cast<intptr_t>(GetStockObject(DEFAULT_GUI_FONT));
    ASSERT_NE(font, 0);
    EXPECT_EQ(choose_gadget_font(choose_for_new_gadgets, font), 0);
    HWND after = make_cell(2);
    EXPECT_EQ(SendMessageA(after, WM_GETFONT, 0, 0), font);
    EXPECT_EQ(SendMessageA(before, WM_GETFONT, 0, 0), standard_font);
    // Choosing no_chosen_font makes later cells fall back to the standard font.
    EXPECT_EQ(choose_gadget_font(choose_for_new_gadgets, no_chosen_font), 0);
    HWND plain = make_cell(3);
    EXPECT_EQ(SendMessageA(plain, WM_GETFONT, 0, 0), standard_font);
    // Passing a gadget number instead of choose_for_new_gadgets sets the font of that existing
    // gadget.
    choose_gadget_font(1, font);
    EXPECT_EQ(SendMessageA(before, WM_GETFONT, 0, 0), font);
}

TEST_F(Gadgets, StatusBarPropertiesAreDroppedAndTheirArrayFreed) {
    HWND cell = make_cell(4);
    void* fields = std::malloc(64); // freed by the toolkit, or the leak checker says so
    SetPropA(cell, "STATUSBARARRAY", fields);
    // The field count is stored as a handle value, since window properties hold only handles.
    SetPropA(cell, "STATUSBARNUMBERFIELDS", reinterpret_cast<HANDLE>(3));
    SetPropA(cell, "STATUSBARWINDOW", window);
    // All three properties are removed together, and the array stored under STATUSBARARRAY is
    // released by this call.
    drop_status_bar_properties(4);
    EXPECT_EQ(GetPropA(cell, "STATUSBARARRAY"), nullptr);
    EXPECT_EQ(GetPropA(cell, "STATUSBARNUMBERFIELDS"), nullptr);
    EXPECT_EQ(GetPropA(cell, "STATUSBARWINDOW"), nullptr);
}

// Set by record_free so the test can see which value the release handed to the free procedure.
intptr_t freed_companion = 0;
void record_free(intptr_t companion) {
    freed_companion = companion;
}

// Releasing a compound gadget calls the procedure stored under EXPLORERLISTFREEPROC with its
// addparam60000 property, then destroys the window together with its child.
TEST_F(Gadgets, CompoundGadgetIsCleanedUpByItsOwnProcedure) {
    HWND compound = make_stand_in("ExplorerGadget", window, 30);
    HWND inner = make_stand_in("SysListView32", compound, 1);
    register_gadget(30, compound);
    // Static, so its address stays valid while the property may be read and can be matched against
    // what record_free receives.
    static HWND companion = inner;
    SetPropA(compound, "addparam60000", &companion);
    SetPropA(compound, "EXPLORERGADGETLISTVIEWWINDOW", inner);
    SetPropA(compound, "EXPLORERLISTFREEPROC", reinterpret_cast<HANDLE>(&record_free));
    release_gadget(30);
    EXPECT_EQ(freed_companion, reinterpret_cast<intptr_t>(&companion));
    EXPECT_FALSE(IsWindow(compound));
    EXPECT_FALSE(IsWindow(inner)) << "children go with their parent";
    EXPECT_TRUE(gadget_numbers().empty());
}

// Destroying a child sends WM_PARENTNOTIFY to its parent, with WM_DESTROY in the low word of
// wParam, the child's ID in the high word and the child's handle in lParam.
TEST_F(Gadgets, ReleaseTellsTheParentAndThatIsCapturedWithoutAnEvent) {
    HWND cell = make_cell(11);
    // Clears earlier traffic so that the newest capture is the release notice.
    drain_events();
    release_gadget(11);
    ASSERT_GE(captured_messages().depth, 1);
    // The newest capture is read at slots[depth], the index the capture count points to.
    const CapturedMessage& top =
        captured_messages().slots[static_cast<size_t>(captured_messages().depth)];
    EXPECT_EQ(top.message, static_cast<UINT>(WM_PARENTNOTIFY));
    EXPECT_EQ(LOWORD(top.wParam), WM_DESTROY);
    EXPECT_EQ(HIWORD(top.wParam), 11);
    EXPECT_EQ(top.lParam, reinterpret_cast<LPARAM>(cell));
    // The capture is not turned into an event, so polling finds nothing.
    EXPECT_EQ(poll_event(), 0);
}

// Control classes: names are compared exactly and as a whole.
TEST_F(Gadgets, ControlClassesByExactName) {
    // The last three names contain a known name as a prefix or a substring, and all must still
    // come out unrecognised.
    const struct {
        const char* name;
        int32_t code;
    } cases[] = {
        {"ListBox", control_list_box},
        {"ComboBox", control_combo_box},
        {"SysTabControl32", control_tab},
        {"SysListView32", control_list_view},
        {"msctls_trackbar32", control_trackbar},
        {"msctls_progress32", control_progress_bar},
        {"SysDateTimePick32", control_date_time_picker},
        {"SysMonthCal32", control_month_calendar},
        {"ComboLBox", control_combo_drop_list},
        {"msctls_updown32", control_up_down},
        {"ToolbarWindow32", control_toolbar},
        {"ScrollBar", control_scroll_bar},
        {"Statics", control_unrecognised},
        {"StaticX", control_unrecognised},
        {"TirrelListBoxes", control_unrecognised},
    };
    int identifier = 100;
    for (const auto& c : cases) {
        HWND control = make_stand_in(c.name, window, ++identifier);
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(class_name_of(control), c.name);
        EXPECT_EQ(classify_control(control), c.code) << c.name;
    }
}

TEST_F(Gadgets, NoWindowHasNoClass) {
    HWND cell = make_cell(1);
    release_gadget(1);
    // A null handle and the handle of a destroyed cell both give an empty class name and no class.
    for (HWND none : {static_cast<HWND>(nullptr), cell}) {
        EXPECT_EQ(class_name_of(none), "");
        EXPECT_EQ(classify_control(none), control_unrecognised);
    }
}

TEST_F(Gadgets, LongClassNamesAreCutTo127Characters) {
    // The class name read back keeps only the first 127 of these 200 characters, and that prefix
    // is no known class.
    const std::string name(200, 'S');
    HWND control = make_stand_in(name.c_str(), window, 12);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(class_name_of(control), name.substr(0, 127));
    EXPECT_EQ(classify_control(control), control_unrecognised);
}

} // namespace
