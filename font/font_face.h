// The faces the Linux subset draws its text with: glyphs of DejaVu Sans from a glyph source
// (glyph_source.h), kept per face once used, and the measuring and drawing of text.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "display/framebuffer.h"

namespace font {

// What selects a face: pixel size of the em and the synthetic styles SDL2_ttf offers.
struct FaceKey {
    int pixel_size = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const FaceKey&, const FaceKey&) = default;
};

// One rendered glyph: 8-bit coverage, placed relative to the pen position on the line's top.
struct Glyph {
    int advance = 0;
    int offset_x = 0; // left edge of the coverage map relative to the pen
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage; // width * height, row by row
};

class Face;

// The face for `key`, opened on first use and kept for the life of the process. In the glyph
// table generator, the first face looks for the font file: when none can be found or opened,
// the generator ends there, with the name of the missing font and its package on standard
// error and exit code 1.
Face& face_for(const FaceKey& key);

int line_height(Face& face); // ascent + descent: the height of one line of text
int ascent(Face& face);

// Width in pixels of `utf8` drawn on one line (sum of advances with kerning).
int text_width(Face& face, std::string_view utf8);

// The cached glyph of a code point (U+FFFD stands in for bytes that are not UTF-8).
const Glyph& glyph(Face& face, uint32_t code_point);

// Draws `utf8` with its line top-left at framebuffer (x, y), blending colour `rgb`
// (0x00RRGGBB) over the pixels by coverage, inside `clip` (framebuffer pixels, already
// within the framebuffer). Returns the pen position after the last glyph.
int draw_text(Face& face, Framebuffer& framebuffer, int x, int y, std::string_view utf8,
              uint32_t rgb, int clip_left, int clip_top, int clip_right, int clip_bottom);

// Decodes the next code point of `text` starting at `index` and advances `index`; bytes
// that do not form UTF-8 give U+FFFD one byte at a time.
uint32_t next_code_point(std::string_view text, size_t& index);

// The font the glyphs come from: the file chosen for the sans-serif family in the generator,
// the built-in table's name in the programs.
const char* sans_serif_file();

} // namespace font
