// The glyphs every Linux and browser build draws its text with, drawn at build time by
// glyphs/glyph_table_generator.cpp from DejaVu Sans, so that no program needs a font when it
// runs.
#pragma once

#include <cstdint>

namespace font::table {

struct TableGlyph {
    uint32_t code_point;
    int16_t advance;
    int16_t offset_x;
    uint8_t width;
    uint8_t height;
    uint32_t coverage; // index of the first coverage byte in `coverage`
};

struct TableKerning {
    uint32_t previous;
    uint32_t next;
    int32_t amount;
};

// One face: its key, metrics, and its glyphs and nonzero kerning pairs, each sorted by code
// point(s), as ranges of `glyphs` and `kernings`.
struct TableFace {
    int pixel_size;
    bool bold;
    bool italic;
    bool underline;
    bool has_font;
    int ascent;
    int line_height;
    uint32_t first_glyph;
    uint32_t glyph_count;
    uint32_t first_kerning;
    uint32_t kerning_count;
};

extern const TableFace faces[];
extern const uint32_t face_count;
extern const TableGlyph glyphs[];
extern const TableKerning kernings[];
extern const uint8_t coverage[];

} // namespace font::table
