// Drawing through device contexts in the Linux Win32 subset: rectangle fills and text.
//
// Notes: text is UTF-8 (the system code page here). DrawTextA lays out lines and words as
// Windows does for the formats listed in gdi.h; tab stops are every eight characters rather
// than eight average character widths, and only DT_END_ELLIPSIS of the ellipsis formats is
// honoured. TextOutA always uses the top-left reference point.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "win32/declarations/gdi.h"
#include "win32/linux/gdi_objects.h"

namespace gdi {
namespace {

// Fills whole rows with no bounds checks of its own, so every caller first intersects `area` with
// a clip or the framebuffer; an empty result from IntersectRect is all zeros and the loop then
// draws nothing.
void fill(Framebuffer& framebuffer, const RECT& area, uint32_t rgb) {
    for (LONG y = area.top; y < area.bottom; ++y) {
        std::fill(framebuffer.row(y) + area.left, framebuffer.row(y) + area.right, rgb);
    }
}

// Logical coordinates are kept within a range where adding origins and sizes can't overflow;
// nothing that far out is visible anyway.
constexpr LONG coordinate_limit = 1 << 24;
// Clamps to ±16,777,216 (2^24), so the sum of two limited values stays within ±2^25 and cannot
// overflow a LONG when origins and widths are added.
LONG limited(LONG value) {
    return std::clamp(value, -coordinate_limit, coordinate_limit);
}
RECT limited(const RECT& rect) {
    return RECT{limited(rect.left), limited(rect.top), limited(rect.right), limited(rect.bottom)};
}

// Moves a logical rectangle by the target's origin into framebuffer pixels; callers pass it
// limited values so the additions stay in range.
RECT to_framebuffer(const DeviceContextState& state, const RECT& logical) {
    const POINT origin = state.target.origin;
    return RECT{logical.left + origin.x, logical.top + origin.y, logical.right + origin.x,
                logical.bottom + origin.y};
}

// A text line with the byte index of the character to underline (prefix), or npos.
struct Line {
    // After prefix stripping when the format allows it; the bytes drawn and measured.
    std::string text;
    // Byte offset into `text` of the first byte of the underlined character.
    size_t underline_at = std::string::npos;
    // Pixel width from font::text_width, used for alignment, the background box and ellipsis
    // decisions.
    int width = 0;
};

// Removes '&' prefixes: "&&" stands for '&', "&x" underlines x.
Line strip_prefixes(std::string_view text) {
    // Only the last "&x" in the text is kept: "&a&b" becomes "ab" with underline_at 1. "Save &&
    // &Quit" becomes "Save & Quit" with underline_at at the 'Q'.
    Line line;
    line.text.reserve(text.size());
    for (size_t index = 0; index < text.size(); ++index) {
        if (text[index] == '&' && index + 1 < text.size()) {
            ++index;
            if (text[index] != '&') line.underline_at = line.text.size();
        } else if (text[index] == '&') {
            continue; // a trailing lone prefix shows nothing
        }
        line.text.push_back(text[index]);
    }
    return line;
}

// Splits into lines at line feeds (dropping carriage returns), and, when `wrap_width` > 0,
// at spaces so that each line fits; a word wider than the line stays whole on its own line.
std::vector<Line> lay_out(font::Face& face, const Line& whole, bool single_line, int wrap_width) {
    std::vector<Line> lines;
    // A single line keeps any line feeds and carriage returns in its text and is measured as it
    // stands.
    if (single_line) {
        Line line = whole;
        line.width = font::text_width(face, line.text);
        lines.push_back(std::move(line));
        return lines;
    }
    const auto add = [&](size_t begin, size_t end) {
        Line line;
        // Only trailing carriage returns are dropped, so "a\r\nb" gives the lines "a" and "b".
        while (end > begin && (whole.text[end - 1] == '\r'))
            --end;
        line.text = whole.text.substr(begin, end - begin);
        // The underline follows the character into whichever line holds it, with its offset made
        // relative to that line.
        if (whole.underline_at != std::string::npos && whole.underline_at >= begin &&
            whole.underline_at < end) {
            line.underline_at = whole.underline_at - begin;
        }
        line.width = font::text_width(face, line.text);
        lines.push_back(std::move(line));
    };
    // Empty text still yields one empty line, and text ending in '\n' yields an extra empty line,
    // so the line count (and DT_CALCRECT's height) counts them.
    size_t begin = 0;
    while (true) {
        size_t end = whole.text.find('\n', begin);
        const bool last = end == std::string::npos;
        if (last) end = whole.text.size();
        if (wrap_width <= 0) {
            add(begin, end);
        } else {
            // Greedy word wrap within [begin, end).
            size_t line_begin = begin;
            while (true) {
                size_t fitting_end = std::string::npos;
                size_t cursor = line_begin;
                // Measures the text from line_begin up to each successive space; the first word is
                // always taken even when too wide, so a line never ends empty. Example: if "one
                // two" fits but "one two three" does not, fitting_end is the space at 7 and the
                // next line begins at 8.
                while (cursor <= end) {
                    size_t space = whole.text.find(' ', cursor);
                    if (space == std::string::npos || space > end) space = end;
                    const int width = font::text_width(
                        face, std::string_view(whole.text).substr(line_begin, space - line_begin));
                    if (width > wrap_width && fitting_end != std::string::npos) break;
                    fitting_end = space;
                    if (space == end) break;
                    cursor = space + 1;
                }
                add(line_begin, fitting_end);
                if (fitting_end >= end) break;
                line_begin = fitting_end + 1;
                // Extra spaces at a break are skipped rather than starting the next line.
                while (line_begin < end && whole.text[line_begin] == ' ')
                    ++line_begin;
                // When only spaces remain after a break, no empty line is added for them.
                if (line_begin >= end) break;
            }
        }
        if (last) break;
        begin = end + 1;
    }
    return lines;
}

// Draws one line at framebuffer (x, y) inside `clip`, with its background box in OPAQUE mode.
void draw_line(DeviceContextState& state, font::Face& face, int x, int y, const Line& line,
               const RECT& clip) {
    Framebuffer& framebuffer = *state.target.framebuffer;
    const int height = font::line_height(face);
    // The box spans the line's advance width and the font's line height.
    const RECT box{x, y, x + line.width, y + height};
    // The background goes down before the glyphs, so anti-aliased edges blend over the background
    // colour.
    if (state.background_mode == OPAQUE) {
        RECT area;
        IntersectRect(&area, &box, &clip);
        fill(framebuffer, area, pixel_of_bgr(state.background_colour));
        note_drawn(state, area);
    }
    const uint32_t rgb = pixel_of_bgr(state.text_colour);
    font::draw_text(face, framebuffer, x, y, line.text, rgb, clip.left, clip.top, clip.right,
                    clip.bottom);
    // The inked area is widened by 2 pixels on each side and 2 below so the drawn record covers
    // glyph parts outside the advance box, such as negative bearings and italic overhang.
    const RECT inked{x - 2, y, x + line.width + 2, y + height + 2};
    RECT drawn;
    IntersectRect(&drawn, &inked, &clip);
    note_drawn(state, drawn);
    if (line.underline_at != std::string::npos && line.underline_at < line.text.size()) {
        // The underline spans from the width of the text before the character to the width through
        // its last byte, 1 pixel tall at ascent + 1 below the line's top.
        const int from =
            x + font::text_width(face, std::string_view(line.text).substr(0, line.underline_at));
        size_t next = line.underline_at;
        font::next_code_point(line.text, next);
        const int to = x + font::text_width(face, std::string_view(line.text).substr(0, next));
        const int underline_y = y + font::ascent(face) + 1;
        const RECT underline{from, underline_y, to, underline_y + 1};
        RECT area;
        IntersectRect(&area, &underline, &clip);
        fill(framebuffer, area, rgb);
    }
}

// Tab stops every eight character columns, the columns counted per line.
std::string expand_tabs(std::string_view text) {
    // Columns count code points, so a tab at column 3 becomes 5 spaces and one at column 8 becomes
    // 8; a line feed resets the column.
    std::string result;
    size_t column = 0;
    for (size_t index = 0; index < text.size();) {
        const size_t start = index;
        const uint32_t code_point = font::next_code_point(text, index);
        if (code_point == '\t') {
            const size_t spaces = 8 - column % 8;
            result.append(spaces, ' ');
            column += spaces;
            continue;
        }
        result.append(text.substr(start, index - start));
        column = code_point == '\n' ? 0 : column + 1;
    }
    return result;
}

// Shortens a line that is wider than `width` to its longest start that fits with "...".
void end_with_ellipsis(font::Face& face, Line& line, int width) {
    // Lines that already fit are left as they are, with their underline.
    if (line.width <= width) return;
    static constexpr std::string_view ellipsis = "...";
    // Each entry is the byte offset just after one code point, so cuts never split a UTF-8
    // sequence.
    std::vector<size_t> boundaries;
    for (size_t index = 0; index < line.text.size();) {
        font::next_code_point(line.text, index);
        boundaries.push_back(index);
    }
    std::string shortened(ellipsis);
    // Tries the longest start first, dropping one code point at a time; at end 0 the bare "..." is
    // accepted even if it is still wider than `width`.
    for (size_t count = boundaries.size(); count-- > 0;) {
        const size_t end = count == 0 ? 0 : boundaries[count - 1];
        std::string candidate = line.text.substr(0, end) + std::string(ellipsis);
        if (font::text_width(face, candidate) <= width || end == 0) {
            shortened = std::move(candidate);
            // An underlined character that was cut off loses its underline.
            if (line.underline_at != std::string::npos && line.underline_at >= end)
                line.underline_at = std::string::npos;
            break;
        }
    }
    line.text = std::move(shortened);
    line.width = font::text_width(face, line.text);
}

std::string_view text_of(LPCSTR text, int length) {
    if (text == nullptr) return {};
    // A negative length means a NUL-terminated string, and a null pointer gives empty text.
    if (length < 0) return std::string_view(text);
    return std::string_view(text, static_cast<size_t>(length));
}

} // namespace
} // namespace gdi

void gdi_fill_framebuffer(Framebuffer& framebuffer, const RECT& rect, uint32_t rgb) {
    // Clips only to the framebuffer's own size; unlike FillRect there is no device-context clip
    // and no drawn area is recorded.
    const RECT whole{0, 0, framebuffer.width, framebuffer.height};
    RECT area;
    IntersectRect(&area, &rect, &whole);
    gdi::fill(framebuffer, area, rgb);
}

int WINAPI FillRect(HDC device_context, const RECT* rect, HBRUSH brush) {
    gdi::DeviceContextState* state = gdi::drawing_context(device_context);
    COLORREF colour = 0;
    // Returns 0 for an unknown context, a null rectangle or a brush without a solid colour.
    if (state == nullptr || rect == nullptr || !gdi_brush_colour(brush, &colour)) return 0;
    // Logical coordinates are clamped, shifted by the origin, and clipped to the context's clip
    // before filling.
    const RECT wanted = gdi::to_framebuffer(*state, gdi::limited(*rect));
    const RECT clip = gdi::clip_of(*state);
    RECT area;
    IntersectRect(&area, &wanted, &clip);
    gdi::fill(*state->target.framebuffer, area, pixel_of_bgr(colour));
    gdi::note_drawn(*state, area);
    return 1;
}

BOOL WINAPI TextOutA(HDC device_context, int x, int y, LPCSTR text, int length) {
    gdi::DeviceContextState* state = gdi::drawing_context(device_context);
    // Unlike DrawTextA, a negative length is refused here; an empty string draws only its empty
    // background box, which has no area.
    if (state == nullptr || (text == nullptr && length > 0) || length < 0) return FALSE;
    font::Face& face = gdi::face_of(state->font);
    gdi::Line line;
    line.text = std::string(gdi::text_of(text, length));
    line.width = font::text_width(face, line.text);
    // The point is the line's top-left corner, moved by the context origin after clamping.
    gdi::draw_line(*state, face, gdi::limited(x) + state->target.origin.x,
                   gdi::limited(y) + state->target.origin.y, line, gdi::clip_of(*state));
    return TRUE;
}

BOOL WINAPI GetTextExtentPoint32A(HDC device_context, LPCSTR text, int length, LPSIZE size) {
    gdi::DeviceContextState* state = gdi::device_context(device_context);
    if (state == nullptr || size == nullptr || length < 0 || (text == nullptr && length > 0))
        return FALSE;
    font::Face& face = gdi::face_of(state->font);
    // cx is the kerned advance sum, and cy is the font's line height whatever the text, even when
    // it is empty.
    size->cx = font::text_width(face, gdi::text_of(text, length));
    size->cy = font::line_height(face);
    return TRUE;
}

BOOL WINAPI GetTextMetricsA(HDC device_context, LPTEXTMETRICA metrics) {
    gdi::DeviceContextState* state = gdi::device_context(device_context);
    if (state == nullptr || metrics == nullptr) return FALSE;
    font::Face& face = gdi::face_of(state->font);
    *metrics = TEXTMETRICA{};
    metrics->tmHeight = font::line_height(face);
    metrics->tmAscent = font::ascent(face);
    // Descent is derived, so ascent plus descent always equals the line height.
    metrics->tmDescent = metrics->tmHeight - metrics->tmAscent;
    // The average width is taken from 'x' and the maximum from 'W', not computed over the whole
    // character set.
    metrics->tmAveCharWidth = font::glyph(face, 'x').advance;
    metrics->tmMaxCharWidth = font::glyph(face, 'W').advance;
    metrics->tmWeight = FW_NORMAL;
    metrics->tmDigitizedAspectX = 96;
    metrics->tmDigitizedAspectY = 96;
    metrics->tmFirstChar = 0x20;
    metrics->tmLastChar = 0xFF;
    metrics->tmDefaultChar = '?';
    metrics->tmBreakChar = ' ';
    metrics->tmPitchAndFamily = FF_SWISS | 0x06; // variable pitch, TrueType
    metrics->tmCharSet = DEFAULT_CHARSET;
    return TRUE;
}

int WINAPI DrawTextA(HDC device_context, LPCSTR text, int length, LPRECT given_rect, UINT format) {
    gdi::DeviceContextState* state = gdi::drawing_context(device_context);
    if (state == nullptr || given_rect == nullptr || (text == nullptr && length != 0)) return 0;
    // Layout works on a clamped copy; the caller's rectangle is written only for DT_CALCRECT.
    RECT bounds = gdi::limited(*given_rect);
    RECT* rect = &bounds;
    font::Face& face = gdi::face_of(state->font);
    std::string_view source = gdi::text_of(text, length);
    std::string expanded;
    // Tabs are expanded before prefixes are stripped, so underline offsets refer to the expanded
    // text.
    if ((format & DT_EXPANDTABS) != 0 && source.find('\t') != std::string_view::npos) {
        expanded = gdi::expand_tabs(source);
        source = expanded;
    }
    gdi::Line whole;
    if ((format & DT_NOPREFIX) != 0) {
        whole.text = std::string(source);
    } else {
        whole = gdi::strip_prefixes(source);
        if ((format & DT_HIDEPREFIX) != 0) whole.underline_at = std::string::npos;
    }
    const bool single_line = (format & DT_SINGLELINE) != 0;
    const int rect_width = rect->right - rect->left;
    // A zero-width rectangle still wraps, at width 1, which puts each word on its own line.
    const int wrap_width =
        (!single_line && (format & DT_WORDBREAK) != 0) ? std::max(rect_width, 1) : 0;
    std::vector<gdi::Line> lines = gdi::lay_out(face, whole, single_line, wrap_width);
    // DT_CALCRECT measures the full text, so the ellipsis applies only when drawing; each line is
    // shortened to the rectangle's width.
    if ((format & DT_END_ELLIPSIS) != 0 && (format & DT_CALCRECT) == 0) {
        for (gdi::Line& line : lines)
            gdi::end_with_ellipsis(face, line, rect_width);
    }
    const int line_height = font::line_height(face);
    const int text_height = line_height * static_cast<int>(lines.size());

    if ((format & DT_CALCRECT) != 0) {
        int widest = 0;
        for (const gdi::Line& line : lines)
            widest = std::max(widest, line.width);
        // Wrapped text keeps the given width unless a word is wider; other text takes its own.
        if (wrap_width > 0) widest = std::max(widest, rect_width);
        given_rect->left = rect->left;
        given_rect->top = rect->top;
        given_rect->right = rect->left + widest;
        given_rect->bottom = rect->top + text_height;
        return text_height;
    }

    int top = rect->top;
    int result = text_height;
    // With a 30-pixel-tall rectangle and 14-pixel lines, top is 8 below rect->top and the result
    // is 22, the distance to the line's bottom.
    if (single_line && (format & DT_VCENTER) != 0) {
        top = rect->top + (rect->bottom - rect->top - line_height) / 2;
        result = top - rect->top + line_height;
    } else if (single_line && (format & DT_BOTTOM) != 0) {
        top = rect->bottom - line_height;
        result = top - rect->top + line_height;
    }

    RECT clip = gdi::clip_of(*state);
    // Unless DT_NOCLIP is set, drawing is limited to both the context clip and the rectangle in
    // framebuffer coordinates.
    if ((format & DT_NOCLIP) == 0) {
        const RECT bounds = gdi::to_framebuffer(*state, *rect);
        IntersectRect(&clip, &clip, &bounds);
    }
    // Nothing is visible, yet the computed height is still returned.
    if (IsRectEmpty(&clip)) return result;

    for (size_t index = 0; index < lines.size(); ++index) {
        const gdi::Line& line = lines[index];
        int left = rect->left;
        if ((format & DT_CENTER) != 0) {
            // A 60-pixel line in a 100-pixel rectangle starts 20 pixels in; a line wider than the
            // rectangle starts left of it.
            left = rect->left + (rect_width - line.width) / 2;
        } else if ((format & DT_RIGHT) != 0) {
            left = rect->right - line.width;
        }
        const int line_top = top + static_cast<int>(index) * line_height;
        gdi::draw_line(*state, face, left + state->target.origin.x,
                       line_top + state->target.origin.y, line, clip);
    }
    return result;
}
