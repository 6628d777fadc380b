// The update region and painting: what is left to paint after invalidating, validating and
// redrawing, what BeginPaint hands the procedure; and the device context a window draws
// with: its colours, selected objects, stock objects, fonts and text.
#include <gtest/gtest.h>

#include "tests/win32/conformance/recorder.h"

namespace conformance {
namespace {

// RECT has no equality operator, so all four fields are compared one by one.
bool same_rect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// Formats a rectangle as "left,top,right,bottom" for failure messages.
std::string text_of(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// A painted top window with a child that fills no part of the tested rectangles.
class UpdateRegion : public ::testing::Test {
  protected:
    void SetUp() override {
        top = make_top_window();
        // The child sits at 150,100 and is 40 by 40, outside every rectangle the tests invalidate
        // near the top left.
        child = make_child(top, recording_class(), 1, 150, 100, 40, 40);
        // Painting everything and pumping leaves no update region, so each test starts with
        // nothing to paint.
        UpdateWindow(top);
        pump();
        clear_log();
    }
    // Removes any answer a test installed, so it does not handle messages in the next test.
    void TearDown() override { set_answer({}); }
    // The update rectangle of `window`, or nothing when it has none.
    static std::optional<RECT> update_rect(HWND window) {
        // The rectangle starts at -1 everywhere, so the check below shows whether GetUpdateRect
        // wrote zeros.
        RECT rect{-1, -1, -1, -1};
        // GetUpdateRect returns zero when there is no update region. FALSE asks it not to erase
        // anything.
        if (!GetUpdateRect(window, &rect, FALSE)) {
            // With no update region, the rectangle must come back as all zeros.
            EXPECT_TRUE(same_rect(rect, RECT{0, 0, 0, 0})) << text_of(rect);
            return std::nullopt;
        }
        return rect;
    }
    HWND top = nullptr;
    HWND child = nullptr;
};

TEST_F(UpdateRegion, InvalidatedRectanglesAddUpAndValidatedOnesAreTakenAway) {
    EXPECT_FALSE(update_rect(top));
    const RECT first{10, 10, 50, 40};
    const RECT second{50, 10, 80, 40};
    EXPECT_TRUE(InvalidateRect(top, &first, FALSE));
    ASSERT_TRUE(update_rect(top));
    EXPECT_TRUE(same_rect(*update_rect(top), first)) << text_of(*update_rect(top));
    // The second rectangle touches the first at x = 50, so the bounding rectangle becomes 10,10 to
    // 80,40.
    EXPECT_TRUE(InvalidateRect(top, &second, FALSE));
    EXPECT_TRUE(same_rect(*update_rect(top), RECT{10, 10, 80, 40})) << text_of(*update_rect(top));
    const RECT right_part{50, 0, 100, 100};
    // Taking away everything from x = 50 rightward leaves only the first rectangle, 10,10 to
    // 50,40.
    EXPECT_TRUE(ValidateRect(top, &right_part));
    EXPECT_TRUE(same_rect(*update_rect(top), RECT{10, 10, 50, 40})) << text_of(*update_rect(top));
    // A null rectangle validates the whole window.
    EXPECT_TRUE(ValidateRect(top, nullptr));
    EXPECT_FALSE(update_rect(top));
    // After the pump, no WM_PAINT may have been received, because nothing was left to paint.
    pump();
    for (const Message& message : relevant(message_log(), {{Seen::received, top, WM_PAINT}}))
        ADD_FAILURE() << "nothing was left to paint: " << describe(message);
    SetLastError(0);
    // This handle names no window, as ERROR_INVALID_WINDOW_HANDLE shows. Both ValidateRect and
    // GetUpdateRect fail for it.
    EXPECT_FALSE(ValidateRect(reinterpret_cast<HWND>(0x7777), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    RECT rect;
    EXPECT_FALSE(GetUpdateRect(reinterpret_cast<HWND>(0x7777), &rect, FALSE));
}

TEST_F(UpdateRegion, BeginPaintHandsOverTheRegionAndEndPaintLeavesNothing) {
    PAINTSTRUCT seen{};
    bool began = false;
    std::optional<RECT> during;
    set_answer([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (window != top || message != WM_PAINT) return std::nullopt;
        const HDC dc = BeginPaint(window, &seen);
        // began is true only if BeginPaint returned a DC and also stored that same DC in the
        // PAINTSTRUCT.
        began = dc != nullptr && seen.hdc == dc;
        // The update region is read between BeginPaint and EndPaint.
        during = update_rect(window);
        EXPECT_TRUE(EndPaint(window, &seen));
        return 0;
    });
    const RECT area{20, 30, 60, 70};
    // TRUE asks for the area to be erased. The erase shows up as a WM_ERASEBKGND received during
    // the paint.
    InvalidateRect(top, &area, TRUE);
    pump();
    EXPECT_TRUE(began);
    EXPECT_TRUE(same_rect(seen.rcPaint, area)) << text_of(seen.rcPaint);
    EXPECT_FALSE(seen.fErase) << "the default procedure erased the background";
    EXPECT_FALSE(during) << "BeginPaint validates the region it hands over";
    EXPECT_FALSE(update_rect(top));
    // WM_ERASEBKGND comes after WM_PAINT because it is sent while the procedure is handling the
    // paint.
    EXPECT_EQ(mismatch(message_log(),
                       {{Seen::received, top, WM_PAINT}, {Seen::received, top, WM_ERASEBKGND}}),
              "");
}

TEST_F(UpdateRegion, RedrawWindowFlagsChooseWhatIsInvalidatedAndPaintedAtOnce) {
    const RECT area{10, 10, 50, 40};
    const struct {
        const char* name;
        UINT flags;
        std::vector<HWND> painted_during_call; // in order
        bool top_left_invalid;
    } cases[] = {
        {"invalidate", RDW_INVALIDATE, {}, true},
        {"invalidate, update now, no children",
         RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN,
         {top},
         false},
        {"invalidate all, update now",
         RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN,
         {top, child},
         false},
        {"validate", RDW_VALIDATE | RDW_ALLCHILDREN, {}, false},
    };
    for (const auto& c : cases) {
        // Invalidating and then validating top and child leaves both with no update region. The
        // validate case then invalidates all of top, so there is something to take away.
        InvalidateRect(top, &area, FALSE);
        ValidateRect(top, nullptr);
        ValidateRect(child, nullptr);
        if (c.flags & RDW_VALIDATE) InvalidateRect(top, nullptr, FALSE);
        clear_log();
        // With RDW_ALLCHILDREN the rectangle is null, meaning the whole window, which includes the
        // child at 150,100. Otherwise only area is redrawn, and the child does not overlap it.
        EXPECT_TRUE(
            RedrawWindow(top, (c.flags & RDW_ALLCHILDREN) ? nullptr : &area, nullptr, c.flags))
            << c.name;
        std::vector<HWND> painted;
        // The log was cleared just before the call, and the pump comes after the check. So only
        // paints handled inside RedrawWindow are collected.
        for (const Message& message : relevant(message_log(), {{Seen::received, top, WM_PAINT},
                                                               {Seen::received, child, WM_PAINT}}))
            painted.push_back(message.window);
        EXPECT_EQ(painted, c.painted_during_call) << c.name;
        // RDW_INVALIDATE alone leaves the region to be painted later. RDW_UPDATENOW paints it
        // during the call, and RDW_VALIDATE removes it.
        EXPECT_EQ(update_rect(top).has_value(), c.top_left_invalid) << c.name;
        // Handles any painting still pending before the next case resets the regions.
        pump();
    }
}

// Hiding or destroying a child repaints what it covered: the siblings under it, wherever they
// lie or were moved to, and nothing beside it.
TEST_F(UpdateRegion, AChildThatGoesAwayRepaintsTheSiblingsUnderIt) {
    for (const bool destroy : {false, true}) {
        // The cover spans 40 to 100 on both axes of top's client area. moved is created at 200,120
        // and then moved to 50,50, where its 30 by 30 square lies wholly under the cover.
        const HWND cover = make_child(top, recording_class(), 10, 40, 40, 60, 60);
        const HWND moved = make_child(top, recording_class(), 15, 200, 120, 30, 30);
        MoveWindow(moved, 50, 50, 30, 30, TRUE);
        // Expected rectangles are in each sibling's own client coordinates. "Partly under", at
        // 80,80, overlaps 80 to 100, which gives 0,0,20,20. "Larger", at -100,-100, gives 140 to
        // 200. "From the left edge", at -20,30 and 70 by 20, overlaps x 40 to 50 and y 40 to 50,
        // which gives 60,10,70,20.
        const struct {
            const char* name;
            HWND window;
            std::optional<RECT> expected;
        } siblings[] = {
            {"partly under", make_child(top, recording_class(), 11, 80, 80, 40, 40),
             RECT{0, 0, 20, 20}},
            {"beside", make_child(top, recording_class(), 12, 200, 40, 40, 40), std::nullopt},
            {"larger than the window", make_child(top, recording_class(), 13, -100, -100, 600, 400),
             RECT{140, 140, 200, 200}},
            {"from the left edge", make_child(top, recording_class(), 14, -20, 30, 70, 20),
             RECT{60, 10, 70, 20}},
            {"moved under it", moved, RECT{0, 0, 30, 30}},
        };
        // Everything is painted and then each sibling's region is cleared, so what remains
        // afterwards comes only from the cover going away.
        UpdateWindow(top);
        pump();
        for (const auto& sibling : siblings)
            ValidateRect(sibling.window, nullptr);
        if (destroy)
            DestroyWindow(cover);
        else
            ShowWindow(cover, SW_HIDE);
        for (const auto& sibling : siblings) {
            const std::optional<RECT> left = update_rect(sibling.window);
            EXPECT_EQ(left.has_value(), sibling.expected.has_value())
                << sibling.name << (destroy ? ", destroyed" : ", hidden");
            if (left && sibling.expected) {
                EXPECT_TRUE(same_rect(*left, *sibling.expected))
                    << sibling.name << (destroy ? ", destroyed: " : ", hidden: ") << text_of(*left);
            }
        }
        // Cleans up both passes. In the hide pass the cover is still alive and is destroyed here.
        for (const auto& sibling : siblings)
            DestroyWindow(sibling.window);
        if (!destroy) DestroyWindow(cover);
        pump();
    }
}

TEST(DeviceContext, ColoursAndModesStartAtTheirDefaultsAndSetReturnsThePrevious) {
    const HWND top = make_top_window();
    const HDC dc = GetDC(top);
    ASSERT_NE(dc, nullptr);
    // A DC from GetDC starts with black text on a white, opaque background.
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    // Each setter returns the colour it replaced.
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
    EXPECT_EQ(SetBkColor(dc, RGB(4, 5, 6)), RGB(255, 255, 255));
    EXPECT_EQ(GetBkColor(dc), RGB(4, 5, 6));
    ReleaseDC(top, dc);
    // Both a null DC and a handle that names no DC give CLR_INVALID.
    for (HDC bad : {static_cast<HDC>(nullptr), reinterpret_cast<HDC>(0x7777)})
        EXPECT_EQ(GetBkColor(bad), CLR_INVALID);
}

TEST(DeviceContext, StockObjectsAndSystemColourBrushesAreSharedAndLasting) {
    const int stock[] = {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH,       DKGRAY_BRUSH,
                         BLACK_BRUSH, SYSTEM_FONT,  DEFAULT_GUI_FONT, ANSI_VAR_FONT};
    for (int index : stock) {
        const HGDIOBJ object = GetStockObject(index);
        EXPECT_NE(object, nullptr) << index;
        EXPECT_EQ(GetStockObject(index), object) << index;
        // DeleteObject reports success on a stock object, yet the same handle is still returned
        // afterwards.
        EXPECT_TRUE(DeleteObject(object)) << index;
        EXPECT_EQ(GetStockObject(index), object) << "deleting a stock object leaves it" << index;
    }
    // 1000 and -1 are not stock object indices, so they give null.
    EXPECT_EQ(GetStockObject(1000), nullptr);
    EXPECT_EQ(GetStockObject(-1), nullptr);
    // Each system colour's brush handle is the same on every call.
    for (int colour : {COLOR_BTNFACE, COLOR_WINDOW, COLOR_HIGHLIGHT, COLOR_WINDOWTEXT}) {
        const HBRUSH brush = GetSysColorBrush(colour);
        EXPECT_NE(brush, nullptr) << colour;
        EXPECT_EQ(GetSysColorBrush(colour), brush) << colour;
    }
}

TEST(DeviceContext, FillWithASystemColourBrushPaintsThatColour) {
    const HWND top = make_top_window();
    pump();
    const HDC dc = GetDC(top);
    const struct {
        int colour;
        RECT rect;
    } cases[] = {
        {COLOR_HIGHLIGHT, {0, 0, 20, 20}},
        {COLOR_WINDOWTEXT, {20, 0, 40, 20}},
        {COLOR_WINDOW, {40, 0, 60, 20}},
    };
    // Fills three 20 by 20 squares, left to right, each with a system colour brush.
    for (const auto& c : cases)
        FillRect(dc, &c.rect, GetSysColorBrush(c.colour));
    ReleaseDC(top, dc);
    // The pixel 5 to the right of each square's left edge, at y 5, must hold exactly that colour
    // as GetSysColor reports it.
    for (const auto& c : cases)
        EXPECT_EQ(test_support::read_pixel(top, c.rect.left + 5, 5),
                  static_cast<uint32_t>(GetSysColor(c.colour)))
            << c.colour;
}

TEST(DeviceContext, SelectObjectReturnsWhatWasSelectedBefore) {
    const HWND top = make_top_window();
    const HDC dc = GetDC(top);
    const HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    const HFONT font =
        CreateFontA(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
    ASSERT_NE(font, nullptr);
    // A new DC holds WHITE_BRUSH and SYSTEM_FONT, so the first selection of each kind returns
    // those.
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH)) << "the default brush";
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), brush);
    EXPECT_EQ(SelectObject(dc, font), GetStockObject(SYSTEM_FONT)) << "the default font";
    EXPECT_EQ(SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT)), font);
    // Selecting null, or selecting into a null DC, returns null.
    EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
    EXPECT_EQ(SelectObject(nullptr, brush), nullptr);
    ReleaseDC(top, dc);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(font));
}

TEST(Fonts, TextIsMeasuredInTheSelectedFont) {
    const HWND top = make_top_window();
    const HDC dc = GetDC(top);
    LOGFONTA description{};
    // A negative height asks for a character height of 12, without internal leading.
    description.lfHeight = -12;
    description.lfWeight = FW_NORMAL;
    description.lfCharSet = DEFAULT_CHARSET;
    std::snprintf(description.lfFaceName, LF_FACESIZE, "%s", "Arial");
    const HFONT small = CreateFontIndirectA(&description);
    // Only the height changes, so the second font differs from the first in size alone.
    description.lfHeight = -36;
    const HFONT large = CreateFontIndirectA(&description);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    // A null description creates no font.
    EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);

    SIZE sizes[2];
    int index = 0;
    for (HFONT font : {small, large}) {
        const HGDIOBJ previous = SelectObject(dc, font);
        TEXTMETRICA metrics{};
        EXPECT_TRUE(GetTextMetricsA(dc, &metrics));
        // For each font, the cell height is the ascent plus the descent.
        EXPECT_EQ(metrics.tmHeight, metrics.tmAscent + metrics.tmDescent);
        SIZE empty{-1, -1}, two{}, four{};
        // An empty string with count 0 has width 0, and the call overwrites the -1.
        EXPECT_TRUE(GetTextExtentPoint32A(dc, "", 0, &empty));
        EXPECT_EQ(empty.cx, 0);
        EXPECT_TRUE(GetTextExtentPoint32A(dc, "WW", 2, &two));
        // The count of 4 measures only "WWWW", so its width is twice that of "WW".
        EXPECT_TRUE(GetTextExtentPoint32A(dc, "WWWWxyz", 4, &four)) << "length counts";
        EXPECT_EQ(four.cx, 2 * two.cx);
        // The extent's height equals the font's tmHeight.
        EXPECT_EQ(two.cy, metrics.tmHeight);
        sizes[index++] = two;
        // Putting the previous object back ensures neither font is selected when it is deleted.
        SelectObject(dc, previous);
    }
    // The 36-high font measures both wider and taller than the 12-high one.
    EXPECT_GT(sizes[1].cx, sizes[0].cx);
    EXPECT_GT(sizes[1].cy, sizes[0].cy);
    SIZE size;
    EXPECT_FALSE(GetTextExtentPoint32A(nullptr, "W", 1, &size));
    TEXTMETRICA metrics;
    EXPECT_FALSE(GetTextMetricsA(nullptr, &metrics));
    ReleaseDC(top, dc);
    DeleteObject(small);
    DeleteObject(large);
}

TEST(Text, TextOutFillsItsBoxWithTheBackgroundOnlyWhenOpaque) {
    const HWND top = make_top_window();
    pump();
    const HDC dc = GetDC(top);
    const HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    const RECT all{0, 0, 200, 100};
    const struct {
        int mode;
        COLORREF expected_beside_the_dot;
    } cases[] = {{OPAQUE, RGB(255, 0, 0)}, {TRANSPARENT, RGB(0, 255, 0)}};
    for (const auto& c : cases) {
        // The whole area is filled green first, so any pixel TextOut does not touch stays green.
        FillRect(dc, &all, green);
        SetBkColor(dc, RGB(255, 0, 0));
        SetTextColor(dc, RGB(0, 0, 255));
        SetBkMode(dc, c.mode);
        // The full stop's box starts at 10,10. With OPAQUE, the box is filled with the red
        // background; with TRANSPARENT, it is left green.
        EXPECT_TRUE(TextOutA(dc, 10, 10, ".", 1));
        // The top left of a full stop's box is background.
        EXPECT_EQ(test_support::read_pixel(top, 11, 11),
                  static_cast<uint32_t>(c.expected_beside_the_dot))
            << c.mode;
        // Point 5,5 lies above and to the left of the box, so it keeps the green fill in both
        // modes.
        EXPECT_EQ(test_support::read_pixel(top, 5, 5), static_cast<uint32_t>(RGB(0, 255, 0)))
            << "nothing outside the box";
    }
    // TextOutA with a null DC fails.
    EXPECT_FALSE(TextOutA(nullptr, 0, 0, "x", 1));
    ReleaseDC(top, dc);
    DeleteObject(green);
}

} // namespace
} // namespace conformance
