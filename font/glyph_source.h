// Where a face's glyphs come from. The programs take them from a table drawn at build time
// (table_glyph_source.cpp); the generator of that table rasterises them from the build
// machine's sans-serif font (glyphs/ttf_glyph_source.cpp: fontconfig and SDL2_ttf). The face
// table, the glyph cache, measuring and drawing (font_face.cpp) are shared by both, so the table
// holds exactly what the rasteriser draws.
#pragma once

#include <cstdint>
#include <memory>

#include "font/font_face.h"

namespace font {

class GlyphSource {
  public:
    virtual ~GlyphSource() = default;
    // False when no font could be opened: the face then measures text but draws nothing.
    virtual bool has_font() const = 0;
    virtual int ascent() const = 0;
    virtual int line_height() const = 0; // ascent + descent
    // The glyph's advance and coverage map (already with the text contrast applied).
    virtual Glyph render(uint32_t code_point) const = 0;
    // The kerning between two code points; `previous` 0 at the start of a line.
    virtual int kerning(uint32_t previous, uint32_t next) const = 0;
};

// The source of the face `key`; exactly one implementation is linked into a program.
std::unique_ptr<GlyphSource> open_glyph_source(const FaceKey& key);

} // namespace font
