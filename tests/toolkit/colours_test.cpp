// Gadget colours: what each kind changes, what controls of each class are sent, what the
// painted pixels show, and how colour requests are answered from the records.
#include "tests/toolkit/toolkit_fixture.h"
#include "tests/toolkit/toolkit_state.h"

namespace {

using namespace toolkit_test;

// These are Windows COLORREF values, 0x00BBGGRR, the reverse of the screenshot layout used by the
// desktop tests: red is the low byte here. board_grey has equal channels, so it reads the same
// either way.
constexpr uint32_t red = 0x0000FF;
constexpr uint32_t blue = 0xFF0000;
constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t board_grey = 0xF1F1F1;

class Colours : public ToolkitWindow {
  protected:
    // Cells are 20 by 20 in one row at y 8: gadget 1 starts at x 2 and gadget 2 at x 22. SS_NOTIFY
    // makes the static control send click notifications.
    HWND make_cell(int32_t gadget, const std::string& text = "") {
        return create_text_gadget(gadget, 2 + (gadget - 1) * 20, 8, 20, 20, text,
                                  SS_CENTER | SS_NOTIFY);
    }
    // The client point at the middle of a cell's top-left corner area, off its text.
    static POINT corner_of(HWND cell) {
        // The cell's window rectangle is in screen coordinates; it is shifted one pixel inward and
        // then converted to the parent's client coordinates, which read_pixel expects.
        RECT area = {};
        GetWindowRect(cell, &area);
        POINT point = {area.left + 1, area.top + 1};
        ScreenToClient(GetParent(cell), &point);
        return point;
    }
};

// The colours the record should hold after applying board_grey and blue with `kind`.
struct KindCase {
    const char* name;
    int32_t kind;
    uint32_t background;
    uint32_t text;
};
// Lets gtest print the case by its name rather than its bytes.
void PrintTo(const KindCase& c, std::ostream* out) {
    *out << c.name;
}

class ColourKinds : public Colours, public testing::WithParamInterface<KindCase> {};

// Each kind changes only its own colours; the other argument is ignored.
TEST_P(ColourKinds, ChangeOnlyTheirOwnColours) {
    const KindCase& c = GetParam();
    make_cell(1);
    // The kind arrives as a plain integer, so out-of-range values such as 4 and -1 can be passed.
    apply_gadget_colours(1, board_grey, blue, static_cast<ColourSetting>(c.kind));
    EXPECT_EQ(query_gadget_colour(1, colour_background), c.background);
    EXPECT_EQ(query_gadget_colour(1, colour_text), c.text);
}

// 0xF0F0F0 and 0 are the record's starting background and text; kinds 1, 2 and 3 change
// background, text or both, and 0, 4 and -1 change nothing.
INSTANTIATE_TEST_SUITE_P(
    Cell, ColourKinds,
    testing::Values(KindCase{"Background", 1, board_grey, 0}, KindCase{"Text", 2, 0xF0F0F0, blue},
                    KindCase{"Both", 3, board_grey, blue}, KindCase{"Zero", 0, 0xF0F0F0, 0},
                    KindCase{"Four", 4, 0xF0F0F0, 0}, KindCase{"Minus", -1, 0xF0F0F0, 0}),
    [](const testing::TestParamInfo<KindCase>& info) { return info.param.name; });

// The colour shows in the painted pixels after the repaint that the change asks for.
TEST_F(Colours, BackgroundAndTextShowInThePaintedPixels) {
    HWND cell = make_cell(1, "X");
    make_cell(2, "X");
    UpdateWindow(window);
    const POINT corner = corner_of(cell);
    // Before any change the corner shows 0xF0F0F0, the record's starting background.
    EXPECT_EQ(test_support::read_pixel(window, corner.x, corner.y), 0xF0F0F0u);

    apply_gadget_colours(1, white, 0, colour_background);
    // The second cell gets a different background, so the check below shows that each gadget
    // paints its own colour.
    apply_gadget_colours(2, board_grey, 0, colour_background);
    UpdateWindow(window);
    EXPECT_EQ(test_support::read_pixel(window, corner.x, corner.y), white);
    const POINT other = corner_of(gadget_handle(2));
    EXPECT_EQ(test_support::read_pixel(window, other.x, other.y), board_grey);

    // Red text: some pixels of the "X" are mostly red, none was before.
    auto red_pixels = [&] {
        RECT area = {};
        GetWindowRect(cell, &area);
        POINT origin = {area.left, area.top};
        ScreenToClient(window, &origin);
        int count = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                const uint32_t pixel = test_support::read_pixel(window, origin.x + x, origin.y + y);
                const uint32_t r = pixel & 0xFF, g = (pixel >> 8) & 0xFF, b = (pixel >> 16) & 0xFF;
                if (r >= 0xC0 && g <= 0x80 && b <= 0x80) ++count;
            }
        }
        return count;
    };
    EXPECT_EQ(red_pixels(), 0);
    // Kind text ignores the background argument of 0, as the final check of the corner confirms.
    apply_gadget_colours(1, 0, red, colour_text);
    UpdateWindow(window);
    EXPECT_GT(red_pixels(), 0);
    EXPECT_EQ(test_support::read_pixel(window, corner.x, corner.y), white) << "background kept";
}

TEST_F(Colours, UnregisteredGadgetChangesNoRecord) {
    make_cell(1);
    make_cell(2);
    // Gadget 77 was never created and 0 names no gadget; neither call may touch the records of
    // cells 1 and 2.
    apply_gadget_colours(77, red, red, colour_both);
    apply_gadget_colours(0, red, red, colour_both);
    for (int32_t gadget : {1, 2}) {
        EXPECT_EQ(query_gadget_colour(gadget, colour_background), 0xF0F0F0u);
        EXPECT_EQ(query_gadget_colour(gadget, colour_text), 0u);
    }
    // An unknown gadget has no record and answers 0.
    EXPECT_EQ(query_gadget_colour(77, colour_background), 0u);
}

TEST_F(Colours, TopLevelWindowTakesTheBackgroundAsClassBrush) {
    // The standard class brush is the system colour index plus one, as Windows classes store it.
    const auto standard = GetClassLongPtrA(window, GCLP_HBRBACKGROUND);
    EXPECT_EQ(standard, static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
    // On the top-level window the background becomes the class brush even though the kind is text
    // only, and the call answers class_colour_plain.
    EXPECT_EQ(apply_class_colours(window, red, white, colour_text), class_colour_plain);
    EXPECT_NE(GetClassLongPtrA(window, GCLP_HBRBACKGROUND), standard);
    UpdateWindow(window);
    EXPECT_EQ(test_support::read_pixel(window, 300, 300), red);
}

// What each class of control is sent, kind by kind.
struct ClassCase {
    const char* class_name;
    int32_t kind;
    // Only messages from WM_USER up are compared, in the order sent; `code` is what
    // apply_class_colours must return.
    std::vector<std::pair<UINT, std::pair<WPARAM, LPARAM>>> expected; // message (wParam, lParam)
    int32_t code;
};

TEST_F(Colours, EachClassIsSentItsOwnMessages) {
    // Distinct, lopsided values, so a swapped argument or byte order would show in the comparison.
    const uint32_t bg = 0x123456, fg = 0x654321;
    using M = std::pair<UINT, std::pair<WPARAM, LPARAM>>;
    // EM_SETCHARFORMAT carries a pointer that differs from run to run, so its lParam is replaced
    // by this value; the format's contents are checked after the loop.
    const LPARAM record = -1; // stands for the character-format record
    const ClassCase cases[] = {
        {"RichEdit20A", 1, {M{EM_SETBKGNDCOLOR, {0, bg}}}, 1},
        {"RichEdit20A", 2, {M{EM_SETCHARFORMAT, {SCF_ALL, record}}}, 1},
        {"RichEdit20A",
         3,
         {M{EM_SETCHARFORMAT, {SCF_ALL, record}}, M{EM_SETBKGNDCOLOR, {0, bg}}},
         1},
        {"tooltips_class32",
         3,
         {M{TTM_SETTIPBKCOLOR, {bg, 0}}, M{TTM_SETTIPTEXTCOLOR, {fg, 0}}},
         1},
        {"SysTreeView32", 2, {M{TVM_SETTEXTCOLOR, {0, fg}}}, 1},
        {"SysTreeView32", 3, {M{TVM_SETBKCOLOR, {0, bg}}, M{TVM_SETTEXTCOLOR, {0, fg}}}, 1},
        {"SysListView32", 1, {M{LVM_SETBKCOLOR, {0, bg}}, M{LVM_SETTEXTBKCOLOR, {0, bg}}}, 1},
        {"SysListView32",
         3,
         {M{LVM_SETBKCOLOR, {0, bg}}, M{LVM_SETTEXTBKCOLOR, {0, bg}}, M{LVM_SETTEXTCOLOR, {0, fg}}},
         1},
        {"SysListView32", 4, {}, 1},
        {"msctls_progress32", 3, {M{PBM_SETBKCOLOR, {0, bg}}, M{PBM_SETBARCOLOR, {0, fg}}}, 0},
        {"msctls_statusbar32", 2, {M{SB_SETBKCOLOR, {0, bg}}}, 0},
        {"msctls_statusbar32", 7, {M{SB_SETBKCOLOR, {0, bg}}}, 0},
        {"ComboBox", 2, {}, 3},
        {"TirrelPanel", 3, {}, 0},
    };
    // Pre-incremented below, so the controls get identifiers 201 onward.
    int identifier = 200;
    for (const ClassCase& c : cases) {
        HWND control = make_stand_in(c.class_name, window, ++identifier);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(apply_class_colours(control, bg, fg, static_cast<ColourSetting>(c.kind)), c.code)
            << c.class_name;
        std::vector<M> sent;
        for (const Received& message : take_received()) {
            // Other windows' traffic and standard messages such as creation are left out.
            if (message.window != control || message.message < WM_USER) continue;
            // Pointer arguments of EM_SETCHARFORMAT are replaced with `record`, matching the
            // expected lists.
            const LPARAM second = message.message == EM_SETCHARFORMAT ? record : message.lParam;
            sent.push_back(M{message.message, {message.wParam, second}});
        }
        EXPECT_EQ(sent, c.expected) << c.class_name << " kind " << c.kind;
    }
    // The rich edit cases run in table order, so this is the format from kind 3: colour mask only,
    // the text colour fg, and no effects.
    const CHARFORMATA& format = last_rich_edit_char_format();
    EXPECT_EQ(format.cbSize, sizeof(CHARFORMATA));
    EXPECT_EQ(format.dwMask, static_cast<DWORD>(CFM_COLOR));
    EXPECT_EQ(format.crTextColor, fg);
    EXPECT_EQ(format.dwEffects, 0u);
    // The combo box case sends no messages yet answers 3, and it leaves its colours as the
    // drop-list colours.
    EXPECT_EQ(drop_list_background(), bg) << "the combo box sets the drop-list colours";
    EXPECT_EQ(drop_list_text_colour(), fg);
}

TEST_F(Colours, CompoundGadgetIsColouredAndRecordedThroughItsInnerWindow) {
    HWND compound = make_stand_in("ExplorerGadget", window, 40);
    HWND inner = make_stand_in("SysListView32", compound, 1);
    // Static storage, so the address stored in the property below stays valid after this function
    // returns.
    static HWND companion = inner;
    SetPropA(compound, "addparam60000", &companion);
    register_gadget(40, compound);
    // The record belongs to the inner list view, not to the compound window, yet queries by gadget
    // 40 below reach it.
    create_colour_record(inner, 0xF0F0F0, 0);
    // Discards the traffic from creating the windows, so only the colour messages are examined
    // below.
    take_received();
    apply_gadget_colours(40, red, blue, colour_both);
    std::vector<UINT> inner_messages;
    for (const Received& message : take_received()) {
        if (message.window == inner && message.message >= WM_USER) {
            inner_messages.push_back(message.message);
        }
    }
    EXPECT_EQ(inner_messages,
              (std::vector<UINT>{LVM_SETBKCOLOR, LVM_SETTEXTBKCOLOR, LVM_SETTEXTCOLOR}));
    EXPECT_EQ(query_gadget_colour(40, colour_background), red);
    EXPECT_EQ(query_gadget_colour(40, colour_text), blue);
}

TEST_F(Colours, ScrollBarGadgetAsksItsParentOnceWithoutDeviceContext) {
    HWND bar = CreateWindowExA(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, 0, 100, 16,
                               window, reinterpret_cast<HMENU>(50), nullptr, nullptr);
    ASSERT_NE(bar, nullptr);
    register_gadget(50, bar);
    create_colour_record(bar, 0xF0F0F0, 0);
    drain_events();
    // The text colour 0x010101 is not 0, so the background colour is kept for the brush.
    apply_gadget_colours(50, red, 0x010101, colour_both);
    EXPECT_EQ(drop_list_background(), red) << "scroll bars set the drop-list colours too";
    // The brush cache records the colour, the parent window and the scroll-bar colour message for
    // which it was made.
    EXPECT_EQ(current_brush_cache().colour, red);
    EXPECT_EQ(current_brush_cache().window, window);
    EXPECT_EQ(current_brush_cache().message, static_cast<UINT>(WM_CTLCOLORSCROLLBAR));
    EXPECT_NE(current_brush_cache().brush, nullptr);
    // The request is answered at once and nothing is left on the capture stack.
    EXPECT_EQ(captured_messages().depth, 0) << "colour requests are never captured";

    // With text colour 0 the bar is painted light grey, whatever its background.
    apply_gadget_colours(50, red, 0, colour_both);
    // Text colour 0 overrides the red background: the bar's brush becomes 0xF0F0F0.
    EXPECT_EQ(current_brush_cache().colour, 0xF0F0F0u);
}

TEST_F(Colours, RequestIsAnsweredFromTheRecordWithOneSharedBrush) {
    HWND first = make_cell(1);
    HWND second = make_cell(2);
    apply_gadget_colours(1, white, red, colour_both);
    apply_gadget_colours(2, white, red, colour_both);
    HDC device_context = GetDC(window);
    // Answering writes the record's colours into the device context and returns a brush for the
    // background.
    const HBRUSH brush = answer_colour_request(device_context, first, window, WM_CTLCOLORSTATIC);
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(GetBkColor(device_context), white);
    EXPECT_EQ(GetTextColor(device_context), red);
    // Same colours and the same message share one brush: the second cell gets the identical
    // handle.
    EXPECT_EQ(answer_colour_request(device_context, second, window, WM_CTLCOLORSTATIC), brush);

    // Alternating colours make a new brush for every request.
    apply_gadget_colours(2, board_grey, blue, colour_both);
    answer_colour_request(device_context, second, window, WM_CTLCOLORSTATIC);
    // The cache holds a single entry, so each change of colour between the two cells rebuilds it.
    EXPECT_EQ(current_brush_cache().colour, board_grey);
    EXPECT_EQ(GetTextColor(device_context), blue);
    answer_colour_request(device_context, first, window, WM_CTLCOLORSTATIC);
    EXPECT_EQ(current_brush_cache().colour, white);
    // Another message number is another key, even for the same colour.
    answer_colour_request(device_context, first, window, WM_CTLCOLOREDIT);
    EXPECT_EQ(current_brush_cache().message, static_cast<UINT>(WM_CTLCOLOREDIT));
    ReleaseDC(window, device_context);
}

TEST_F(Colours, ControlWithoutRecordKeepsTheDeviceContextAndGetsTheCachedBrush) {
    HWND cell = make_cell(1);
    HWND stranger = make_stand_in("TirrelPanel", window, 60);
    HDC device_context = GetDC(window);
    // Fills the cache from the cell's record; the cached brush is what a control without a record
    // is given.
    const HBRUSH brush = answer_colour_request(device_context, cell, window, WM_CTLCOLORSTATIC);
    SetBkColor(device_context, 0x0A0B0C);
    SetTextColor(device_context, 0x0C0B0A);
    // The panel has no record, so the device context keeps the colours just set by hand.
    EXPECT_EQ(answer_colour_request(device_context, stranger, window, WM_CTLCOLORSTATIC), brush);
    EXPECT_EQ(GetBkColor(device_context), 0x0A0B0Cu);
    EXPECT_EQ(GetTextColor(device_context), 0x0C0B0Au);
    EXPECT_EQ(colour_miss(), 0) << "the answer clears the miss";

    // Querying window colours for a control without a record answers 0 and raises the miss flag.
    EXPECT_EQ(query_gadget_colour(key_of(stranger), colour_background_of_window), 0u);
    EXPECT_EQ(colour_miss(), 1);
    EXPECT_EQ(query_gadget_colour(key_of(stranger), colour_text_of_window), 0u);
    // The raised flag belongs to the next request, whoever asks: that one clears it.
    answer_colour_request(device_context, cell, window, WM_CTLCOLORSTATIC);
    EXPECT_EQ(colour_miss(), 0);
    // The request that cleared the flag left the device context untouched, although the cell has a
    // record.
    EXPECT_EQ(GetBkColor(device_context), 0x0A0B0Cu);
    answer_colour_request(device_context, cell, window, WM_CTLCOLORSTATIC);
    // Only this second request applies the cell's record again.
    EXPECT_EQ(GetBkColor(device_context), 0xF0F0F0u);
    ReleaseDC(window, device_context);
}

TEST_F(Colours, RequestWithoutDeviceContextStillUpdatesTheBrush) {
    HWND cell = make_cell(1);
    apply_gadget_colours(1, blue, 0, colour_background);
    // Without a device context nothing can be coloured, yet a brush is still made and cached.
    EXPECT_NE(answer_colour_request(nullptr, cell, window, WM_CTLCOLORSTATIC), nullptr);
    EXPECT_EQ(current_brush_cache().colour, blue);
}

TEST_F(Colours, DropDownListsTakeTheDropListColours) {
    // A ComboLBox drop list has no record; it is answered from the drop-list colours instead.
    HWND drop_list = make_stand_in("ComboLBox", window, 70);
    set_drop_list_colours(red, blue);
    HDC device_context = GetDC(window);
    EXPECT_EQ(answer_colour_request(device_context, drop_list, window, WM_CTLCOLORLISTBOX),
              current_brush_cache().brush);
    EXPECT_EQ(GetBkColor(device_context), red);
    EXPECT_EQ(GetTextColor(device_context), blue);
    ReleaseDC(window, device_context);
}

// Only the four control-colour messages of the toolkit are answered from the records.
TEST_F(Colours, OtherColourMessagesGoToDefaultProcessing) {
    HWND cell = make_cell(1);
    HDC device_context = GetDC(window);
    // Clears the queue first, so only the sends below reach the window procedure.
    drain_events();
    apply_gadget_colours(1, blue, 0, colour_background);
    // A snapshot to compare against, so that any change made by the three messages shows.
    const BrushCache before = current_brush_cache();
    // Button, dialog and message-box colour requests leave the brush cache untouched.
    for (UINT message : {WM_CTLCOLORBTN, WM_CTLCOLORDLG, WM_CTLCOLORMSGBOX}) {
        SendMessageA(window, message, reinterpret_cast<WPARAM>(device_context),
                     reinterpret_cast<LPARAM>(cell));
        EXPECT_EQ(current_brush_cache().brush, before.brush) << message;
        EXPECT_EQ(current_brush_cache().colour, before.colour) << message;
    }
    // Sent through the window procedure, the static request returns the cached brush itself as its
    // result.
    const LRESULT answer =
        SendMessageA(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(device_context),
                     reinterpret_cast<LPARAM>(cell));
    EXPECT_EQ(answer, reinterpret_cast<LRESULT>(current_brush_cache().brush));
    EXPECT_EQ(current_brush_cache().colour, blue);
    EXPECT_EQ(captured_messages().depth, 0);
    ReleaseDC(window, device_context);
}

} // namespace
