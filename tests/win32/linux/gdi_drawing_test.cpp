// Pixels drawn by the GDI subset: fills, colours, text placement, and refused bad handles.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "font/font_face.h"
#include "win32/linux/gdi_internal.h"
#include "win32/win32_api.h"

namespace {

// make() fills the whole framebuffer with this value, so ink(grey) finds exactly the pixels a
// drawing call changed; a brush or text colour equal to it would leave no visible trace.
constexpr uint32_t grey = 0x808080; // framebuffer background before drawing

// A framebuffer of one colour with a device context over part of it.
class Canvas : public ::testing::Test {
  protected:
    // The default canvas puts the context's origin at the framebuffer's top-left and clips to all
    // of it, so context coordinates and framebuffer coordinates match.
    void SetUp() override { make(40, 30, POINT{0, 0}, RECT{0, 0, 40, 30}); }
    // The context may already have been released and the field nulled, as BadHandlesFailCleanly
    // does, so the release only happens while one is still held.
    void TearDown() override {
        if (device_context != nullptr) gdi_release_device_context(device_context);
    }
    // Tests call this again to replace the SetUp canvas; the previous context is released first,
    // so at most one is held and TearDown releases the last.
    void make(int width, int height, POINT origin, RECT clip) {
        if (device_context != nullptr) gdi_release_device_context(device_context);
        framebuffer.resize(width, height);
        std::fill(framebuffer.pixels.begin(), framebuffer.pixels.end(), grey);
        // The origin shifts context coordinates into the framebuffer, while the clip is given in
        // framebuffer coordinates, as FillRectHonoursOriginAndClip relies on.
        device_context = gdi_create_device_context(DeviceContextTarget{&framebuffer, origin, clip});
        ASSERT_NE(device_context, nullptr);
    }
    // No bounds check: callers keep x below width and y below height.
    uint32_t at(int x, int y) { return framebuffer.row(y)[x]; }

    // The bounding box of pixels that differ from `background` (empty when none do).
    RECT ink(uint32_t background) {
        // The box starts inverted, with left and top at the far edge and right and bottom at 0, so
        // the first differing pixel sets all four; a single changed pixel at (3,2) yields
        // {3,2,4,3}.
        RECT box{framebuffer.width, framebuffer.height, 0, 0};
        for (int y = 0; y < framebuffer.height; ++y) {
            for (int x = 0; x < framebuffer.width; ++x) {
                if (at(x, y) == background) continue;
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        }
        // Any changed pixel makes right at least 1, so right still 0 means nothing was drawn;
        // tests then check right == 0.
        if (box.right == 0) return RECT{0, 0, 0, 0};
        return box;
    }

    Framebuffer framebuffer;
    HDC device_context = nullptr;
};

// The brush is a function so each case makes its brush inside the running test, after SetUp;
// expected_rgb is the pixel value in the framebuffer's 0xRRGGBB layout.
struct FillCase {
    const char* name;
    HBRUSH (*brush)();
    uint32_t expected_rgb;
};
void PrintTo(const FillCase& value, std::ostream* out) {
    *out << value.name;
}

class FillRectColours : public Canvas, public ::testing::WithParamInterface<FillCase> {};

// Every pixel is checked, so the rect's right and bottom edges must be exclusive: x 5..14 and y
// 4..8 take the colour and all others stay grey.
TEST_P(FillRectColours, FillsExactlyTheRectInTheBrushColour) {
    const RECT rect{5, 4, 15, 9};
    ASSERT_NE(FillRect(device_context, &rect, GetParam().brush()), 0);
    for (int y = 0; y < framebuffer.height; ++y) {
        for (int x = 0; x < framebuffer.width; ++x) {
            const bool inside = x >= 5 && x < 15 && y >= 4 && y < 9;
            ASSERT_EQ(at(x, y), inside ? GetParam().expected_rgb : grey) << x << "," << y;
        }
    }
}

// RGB packs red in the low byte while the framebuffer holds red in the high byte, so
// RGB(0x11,0x22,0x33) must come out as 0x112233; a system colour index plus one passed as a brush
// handle must also be accepted.
INSTANTIATE_TEST_SUITE_P(
    Brushes, FillRectColours,
    ::testing::Values(
        FillCase{"SolidBrushConvertsBgrToRgb",
                 [] { return CreateSolidBrush(RGB(0x11, 0x22, 0x33)); }, 0x112233},
        FillCase{"SystemColourIndexPlusOne",
                 [] { return reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1); }, 0xF0F0F0},
        FillCase{"SystemColourBrush", [] { return GetSysColorBrush(COLOR_HIGHLIGHT); }, 0x0078D7},
        FillCase{"StockWhiteBrush", [] { return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)); },
                 0xFFFFFF}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Canvas, FillRectHonoursOriginAndClip) {
    make(40, 30, POINT{10, 5}, RECT{12, 6, 20, 30});
    // The framebuffer rect this test expects is x 10..40 and y 5..8, clipped to x 12..20 and y
    // 6..8.
    const RECT rect{0, 0, 30, 3}; // framebuffer (10,5)-(40,8), clipped to x 12..20, y 6..8
    ASSERT_NE(FillRect(device_context, &rect, CreateSolidBrush(RGB(255, 0, 0))), 0);
    EXPECT_EQ(ink(grey).left, 12);
    EXPECT_EQ(ink(grey).top, 6);
    EXPECT_EQ(ink(grey).right, 20);
    EXPECT_EQ(ink(grey).bottom, 8);
    // The drawn bounds are reported after clipping and in framebuffer coordinates, so they match
    // the ink box rather than the requested rect.
    const RECT drawn = gdi_take_drawn_bounds(device_context);
    EXPECT_EQ(drawn.left, 12);
    EXPECT_EQ(drawn.right, 20);
}

TEST_F(Canvas, HugeCoordinatesAreClippedNotOverflowed) {
    make(40, 30, POINT{10, 5}, RECT{0, 0, 40, 30});
    // Adding the origin (10,5) to these extremes would overflow 32 bits; the fill is expected to
    // cover the whole framebuffer, including (0,0), which lies left of and above the origin.
    const RECT everything{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    ASSERT_NE(FillRect(device_context, &everything, GetSysColorBrush(COLOR_WINDOW)), 0);
    EXPECT_EQ(at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(at(39, 29), 0xFFFFFFu);
    RECT text_rect = everything;
    // Centring in this rect and drawing at the extreme corner only need to finish; nothing is
    // checked about where the text lands.
    DrawTextA(device_context, "X", -1, &text_rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    EXPECT_TRUE(TextOutA(device_context, INT32_MAX, INT32_MIN, "X", 1));
}

TEST_F(Canvas, ColourSettersReturnThePreviousValue) {
    // The defaults are a white background, black text and OPAQUE mode; each setter returns the
    // value it replaced.
    EXPECT_EQ(SetBkColor(device_context, RGB(1, 2, 3)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkColor(device_context, RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(GetBkColor(device_context), RGB(4, 5, 6));
    EXPECT_EQ(SetTextColor(device_context, RGB(7, 8, 9)), RGB(0, 0, 0));
    EXPECT_EQ(GetTextColor(device_context), RGB(7, 8, 9));
    EXPECT_EQ(SetBkMode(device_context, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(device_context, OPAQUE), TRANSPARENT);
    // An unknown mode returns 0 and leaves the mode as it was, as the next check confirms.
    EXPECT_EQ(SetBkMode(device_context, 7), 0) << "an unknown mode is refused";
    EXPECT_EQ(GetBkMode(device_context), OPAQUE);
}

TEST_F(Canvas, BadHandlesFailCleanly) {
    const HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    ASSERT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush)) << "deleted twice";
    // Even if the new brush reuses the deleted brush's slot, the stale handle must still draw
    // nothing while the new one draws.
    const HBRUSH reused = CreateSolidBrush(RGB(0, 255, 0)); // may take the same slot
    const RECT rect{0, 0, 10, 10};
    EXPECT_EQ(FillRect(device_context, &rect, brush), 0) << "a deleted brush draws nothing";
    EXPECT_EQ(ink(grey).right, 0);
    EXPECT_NE(FillRect(device_context, &rect, reused), 0);

    // An arbitrary handle value that no creation call returned.
    const auto never_made = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(0x12345));
    EXPECT_EQ(FillRect(device_context, &rect, never_made), 0);
    EXPECT_EQ(FillRect(device_context, &rect, nullptr), 0);
    EXPECT_FALSE(DeleteObject(nullptr));
    EXPECT_EQ(SelectObject(device_context, never_made), nullptr);
    // Out-of-range stock, system-colour and system-brush indices give null or zero rather than a
    // usable object.
    EXPECT_EQ(GetStockObject(-1), nullptr);
    EXPECT_EQ(GetSysColor(25), 0u);
    EXPECT_EQ(GetSysColorBrush(99), nullptr);

    // The released handle is kept to try calls on it after release; the field is nulled so
    // TearDown does not release it a second time.
    const HDC released = device_context;
    ASSERT_TRUE(gdi_release_device_context(released));
    device_context = nullptr;
    EXPECT_FALSE(gdi_release_device_context(released));
    // Colour setters on a released context return CLR_INVALID, not a previous colour.
    EXPECT_EQ(SetBkColor(released, 0), CLR_INVALID);
    EXPECT_EQ(SetTextColor(released, 0), CLR_INVALID);
    EXPECT_EQ(FillRect(released, &rect, reused), 0);
    EXPECT_FALSE(TextOutA(released, 0, 0, "X", 1));
    EXPECT_EQ(DrawTextA(released, "X", -1, const_cast<RECT*>(&rect), DT_SINGLELINE), 0);
    // A target with no framebuffer is refused when the context is created.
    EXPECT_EQ(gdi_create_device_context(DeviceContextTarget{}), nullptr);
}

TEST_F(Canvas, StockObjectsSurviveDeletion) {
    const HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    // Deleting a stock object reports success, but the object stays usable and GetStockObject
    // keeps returning the same handle.
    EXPECT_TRUE(DeleteObject(white));
    const RECT rect{0, 0, 4, 4};
    EXPECT_NE(FillRect(device_context, &rect, static_cast<HBRUSH>(white)), 0);
    EXPECT_EQ(at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), white);
}

// Every pixel of an opaque text box is a mix of the text colour and the background colour.
TEST_F(Canvas, OpaqueTextIsTextColourOverBackgroundColour) {
    SetTextColor(device_context, RGB(255, 0, 0));
    SetBkColor(device_context, RGB(255, 255, 255));
    RECT cell{0, 0, 40, 30};
    DrawTextA(device_context, "X", -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // In opaque mode the background fills the whole text box, so this box covers the white cells
    // as well as the glyph.
    const RECT box = ink(grey);
    ASSERT_GT(box.right, box.left) << "something was drawn";
    bool pure_text_colour = false;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            const uint32_t pixel = at(x, y);
            // Red over white: the red channel stays 255 and green equals blue.
            ASSERT_EQ(pixel >> 16, 0xFFu) << x << "," << y;
            ASSERT_EQ((pixel >> 8) & 0xFF, pixel & 0xFF) << x << "," << y;
            // Blending red over white with coverage a gives green = blue = 255 × (1 − a); at full
            // coverage that is exactly 0xFF0000.
            pure_text_colour = pure_text_colour || pixel == 0xFF0000;
        }
    }
    EXPECT_TRUE(pure_text_colour) << "the glyph's stems are fully covered";
}

TEST_F(Canvas, TransparentTextLeavesTheBackground) {
    // Blue over grey only changes the blue channel, so red and green both stay 0x80 × (1 − a) and
    // must be equal.
    SetBkMode(device_context, TRANSPARENT);
    SetTextColor(device_context, RGB(0, 0, 255));
    TextOutA(device_context, 2, 2, "O", 1);
    const RECT box = ink(grey);
    ASSERT_GT(box.right, box.left);
    int untouched_inside = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            const uint32_t pixel = at(x, y);
            untouched_inside += pixel == grey;
            ASSERT_EQ(pixel >> 16, (pixel >> 8) & 0xFF) << "a mix of blue and grey only";
        }
    }
    EXPECT_GT(untouched_inside, 0) << "the hole of the O keeps the grey";
}

struct AlignmentCase {
    const char* name;
    UINT format;
    // Doubled centres are compared below, so the expected centre is never halved: the cell spans x
    // 10..50, so box.left + box.right should be near 60.
    int expected_ink_centre_x; // -1: left aligned, -2: right aligned
};
void PrintTo(const AlignmentCase& value, std::ostream* out) {
    *out << value.name;
}

class TextAlignment : public Canvas, public ::testing::WithParamInterface<AlignmentCase> {};

TEST_P(TextAlignment, InkSitsWhereTheFormatPutsIt) {
    make(60, 30, POINT{0, 0}, RECT{0, 0, 60, 30});
    SetBkMode(device_context, TRANSPARENT);
    RECT cell{10, 5, 50, 25};
    DrawTextA(device_context, "O", -1, &cell, GetParam().format | DT_SINGLELINE | DT_VCENTER);
    const RECT box = ink(grey);
    ASSERT_GT(box.right, box.left);
    // Doubled as well: top + bottom is compared with 5 + 25, so a tolerance of 3 allows 1.5
    // pixels.
    const int ink_centre_y2 = static_cast<int>(box.top + box.bottom);
    EXPECT_NEAR(ink_centre_y2, 5 + 25, 3) << "vertically centred";
    switch (GetParam().expected_ink_centre_x) {
    case -1:
        EXPECT_NEAR(box.left, 10, 2);
        break;
    case -2:
        EXPECT_NEAR(box.right, 50, 2);
        break;
    default:
        EXPECT_NEAR(box.left + box.right, 2 * GetParam().expected_ink_centre_x, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, TextAlignment,
                         ::testing::Values(AlignmentCase{"Left", DT_LEFT, -1},
                                           AlignmentCase{"Centre", DT_CENTER, 30},
                                           AlignmentCase{"Right", DT_RIGHT, -2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Canvas, TextIsClippedToItsRect) {
    RECT cell{0, 0, 6, 30};
    // A 6-pixel cell cannot hold four W's, so clipped ink must stop at x 6.
    DrawTextA(device_context, "WWWW", -1, &cell, DT_SINGLELINE);
    EXPECT_LE(ink(grey).right, 6);
    RECT unclipped{0, 0, 6, 30};
    // The same framebuffer is drawn on again, so ink now covers both draws; with DT_NOCLIP the
    // text spills past the cell.
    DrawTextA(device_context, "WWWW", -1, &unclipped, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(ink(grey).right, 6);
}

TEST_F(Canvas, MeasuresAsItDraws) {
    SIZE size{};
    // The literal is split because a \x escape takes every following hex digit, so "\x8510" would
    // read as one escape; the six bytes are 2 + 2 + 2, the middle two being the sequence the
    // decoding cases map to 0x445.
    ASSERT_TRUE(GetTextExtentPoint32A(device_context,
                                      "10\xD1\x85"
                                      "10",
                                      6, &size));
    SIZE digits{};
    ASSERT_TRUE(GetTextExtentPoint32A(device_context, "1010", 4, &digits));
    EXPECT_GT(size.cx, digits.cx) << "the Cyrillic letter takes room";
    EXPECT_GE(size.cy, 12);
    EXPECT_LE(size.cy, 17) << "a dialog-sized font";

    // DT_CALCRECT only sets right to the width and returns the height, which must match the
    // measured size.
    RECT calculated{0, 0, 0, 0};
    const int height = DrawTextA(device_context,
                                 "10\xD1\x85"
                                 "10",
                                 -1, &calculated, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(calculated.right, size.cx);
    EXPECT_EQ(height, size.cy);
    EXPECT_EQ(ink(grey).right, 0) << "DT_CALCRECT draws nothing";

    RECT prefixed{0, 0, 0, 0};
    // The & marks the next letter as a prefix and is not shown, so "&File" measures as wide as
    // "File".
    DrawTextA(device_context, "&File", -1, &prefixed, DT_SINGLELINE | DT_CALCRECT);
    SIZE plain{};
    GetTextExtentPoint32A(device_context, "File", 4, &plain);
    EXPECT_EQ(prefixed.right, plain.cx) << "the prefix character is not shown";

    // Two pixels wider than one word fits that word but not both words plus the space, so the word
    // break gives two lines and twice the line height.
    RECT wrapped{0, 0, size.cx + 2, 0};
    const int two_lines = DrawTextA(device_context,
                                    "10\xD1\x85"
                                    "10 10\xD1\x85"
                                    "10",
                                    -1, &wrapped, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(two_lines, 2 * size.cy);
}

TEST_F(Canvas, EllipsisAndTabsChangeWhatIsShown) {
    SIZE dots{};
    GetTextExtentPoint32A(device_context, "...", 3, &dots);
    // Three dots plus 12 pixels is too narrow for "New Game", so the plain draw cuts it off.
    RECT narrow{0, 0, dots.cx + 12, 20};
    const RECT before = narrow;
    DrawTextA(device_context, "New Game", -1, &narrow, DT_SINGLELINE);
    const std::vector<uint32_t> cut_off = framebuffer.pixels;
    // This draws over the cut-off text on the same pixels; any difference from the snapshot comes
    // from the dots.
    DrawTextA(device_context, "New Game", -1, &narrow, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_EQ(narrow.right, before.right) << "the caller's rect is left alone";
    EXPECT_NE(framebuffer.pixels, cut_off) << "the dots replace the end that did not fit";
    EXPECT_LE(ink(grey).right, dots.cx + 12);

    SIZE tabbed{};
    SIZE spaced{};
    RECT measure{0, 0, 0, 0};
    // "a" takes column 0 and the tab runs to column 8, where "b" sits, the same as "a", seven
    // spaces and "b": nine characters in all.
    DrawTextA(device_context, "a\tb", -1, &measure, DT_SINGLELINE | DT_EXPANDTABS | DT_CALCRECT);
    tabbed.cx = measure.right;
    GetTextExtentPoint32A(device_context, "a       b", 9, &spaced);
    EXPECT_EQ(tabbed.cx, spaced.cx) << "a tab reaches the next stop of eight columns";
}

TEST_F(Canvas, CyrillicLetterHasItsOwnGlyph) {
    font::Face& face = font::face_for(font::FaceKey{12});
    const font::Glyph& ha = font::glyph(face, 0x445);
    const font::Glyph& replacement = font::glyph(face, 0xFFFD);
    // Different coverage means the letter is not drawn with the replacement glyph used for
    // characters the face lacks.
    EXPECT_NE(ha.coverage, replacement.coverage);
    TextOutA(device_context, 0, 0, "\xD1\x85", 2);
    EXPECT_GT(ink(grey).right, 0);
}

// Where a glyph has ink: the first inked column of each row that has any, by row.
std::vector<std::pair<int, int>> first_ink_by_row(const font::Glyph& glyph) {
    // Coverage is stored row by row with a stride of the glyph's width, and values above 128 count
    // as ink; rows without ink are skipped, and offset_x is added so the column is measured from
    // the pen position.
    std::vector<std::pair<int, int>> rows;
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            if (glyph.coverage[static_cast<size_t>(y) * glyph.width + x] > 128) {
                rows.emplace_back(y, x + glyph.offset_x);
                break;
            }
    return rows;
}

// The built-in glyph table holds the stock face; other faces are made from it, and still follow
// the size and styles they were asked for.
TEST(BuiltInGlyphs, FacesTheTableLacksFollowTheAskedSizeAndStyle) {
    font::Face& stock = font::face_for(font::FaceKey{12});
    const std::string_view text = "New Game";

    font::Face& large = font::face_for(font::FaceKey{24});
    // A 24-pixel face should measure about twice the 12-pixel stock face; the text width may drift
    // by up to 4 pixels because the rounding differences of its eight characters add up.
    EXPECT_NEAR(font::line_height(large), 2 * font::line_height(stock), 1);
    EXPECT_NEAR(font::ascent(large), 2 * font::ascent(stock), 1);
    EXPECT_NEAR(font::text_width(large, text), 2 * font::text_width(stock, text), 4);
    EXPECT_NEAR(font::glyph(large, 'l').height, 2 * font::glyph(stock, 'l').height, 1);

    font::Face& bold = font::face_for(font::FaceKey{12, true});
    EXPECT_GT(font::text_width(bold, text), font::text_width(stock, text));
    EXPECT_GT(font::glyph(bold, 'l').width, font::glyph(stock, 'l').width) << "a wider stroke";

    // The top of an italic "l" lies right of its foot; a regular one stands upright.
    const auto lean = [](font::Face& face) {
        const auto rows = first_ink_by_row(font::glyph(face, 'l'));
        // The first row is the top, so first column minus last column is positive when the top
        // lies right of the foot; a glyph with no ink counts as upright.
        return rows.empty() ? 0 : rows.front().second - rows.back().second;
    };
    EXPECT_EQ(lean(stock), 0);
    EXPECT_GT(lean(font::face_for(font::FaceKey{12, false, true})), 0);

    // An underlined "o" has ink below the baseline, across its advance.
    font::Face& underlined = font::face_for(font::FaceKey{12, false, false, true});
    const auto below_baseline = [](font::Face& face) {
        int lowest = -1;
        for (const auto& [row, first] : first_ink_by_row(font::glyph(face, 'o')))
            lowest = std::max(lowest, row);
        // The lowest inked row is compared with the face's ascent; only the underlined face should
        // have ink past it.
        return lowest > font::ascent(face);
    };
    EXPECT_FALSE(below_baseline(stock));
    EXPECT_TRUE(below_baseline(underlined));
    // The underline runs across the advance without changing it.
    EXPECT_EQ(font::glyph(underlined, 'o').advance, font::glyph(stock, 'o').advance);
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::vector<uint32_t> code_points;
};
void PrintTo(const DecodeCase& value, std::ostream* out) {
    *out << value.name;
}

class Utf8Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decoding, GivesCodePointsOrReplacements) {
    std::vector<uint32_t> decoded;
    const std::string& bytes = GetParam().bytes;
    // The loop has no increment: next_code_point moves index forward itself, so each call must
    // consume at least one byte.
    for (size_t index = 0; index < bytes.size();)
        decoded.push_back(font::next_code_point(bytes, index));
    EXPECT_EQ(decoded, GetParam().code_points);
}

// Invalid input yields one replacement per rejected byte, so the overlong pair gives two and the
// three-byte surrogate gives three, while a lead byte cut off at the end gives one.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Decoding,
    ::testing::Values(DecodeCase{"Ascii", "X1", {'X', '1'}},
                      DecodeCase{"TwoBytes", "\xD1\x85", {0x445}},
                      DecodeCase{"FourBytes", "\xF0\x9F\x98\x80", {0x1F600}},
                      DecodeCase{"LoneContinuation", "\x85X", {0xFFFD, 'X'}},
                      DecodeCase{"Truncated", "A\xD1", {'A', 0xFFFD}},
                      DecodeCase{"Overlong", "\xC0\xAF", {0xFFFD, 0xFFFD}},
                      DecodeCase{"Surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
