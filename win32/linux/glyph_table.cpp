// The browser build's glyph source: glyphs taken from the table drawn at build time
// (glyph_table.h), so no font file, fontconfig or SDL2_ttf is needed at run time. A face the
// table lacks takes the nearest size the table has; a character it lacks shows as U+FFFD.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "win32/linux/glyph_source.h"
#include "win32/linux/glyph_table.h"

namespace font {
namespace {

// Serves one face of the build-time table. It keeps a reference to that face, so the face must
// outlive the source.
class TableSource final : public GlyphSource {
  public:
    explicit TableSource(const table::TableFace& face) : face_(face) {}

    bool has_font() const override { return face_.has_font; }
    int ascent() const override { return face_.ascent; }
    int line_height() const override { return face_.line_height; }

    // A missing character falls back to U+FFFD. If that is missing too, the result is an empty
    // Glyph.
    Glyph render(uint32_t code_point) const override {
        const table::TableGlyph* found = find(code_point);
        if (found == nullptr) found = find(0xFFFD);
        Glyph result;
        if (found == nullptr) return result;
        result.advance = found->advance;
        result.offset_x = found->offset_x;
        result.width = found->width;
        result.height = found->height;
        // The face's bitmap starts at this offset into the shared coverage array and takes width ×
        // height bytes.
        const uint8_t* from = table::coverage + found->coverage;
        result.coverage.assign(from, from + static_cast<size_t>(found->width) * found->height);
        return result;
    }

    // A previous value of 0 has no pair and gives 0. The binary search needs this face's kerning
    // range sorted by previous, then by next.
    int kerning(uint32_t previous, uint32_t next) const override {
        if (previous == 0) return 0;
        const table::TableKerning* begin = table::kernings + face_.first_kerning;
        const table::TableKerning* end = begin + face_.kerning_count;
        const auto* at = std::lower_bound(
            begin, end, table::TableKerning{previous, next, 0}, [](const auto& a, const auto& b) {
                return a.previous != b.previous ? a.previous < b.previous : a.next < b.next;
            });
        return at != end && at->previous == previous && at->next == next ? at->amount : 0;
    }

  private:
    // Needs this face's glyph range sorted by code point. It gives null when the exact code point
    // is absent.
    const table::TableGlyph* find(uint32_t code_point) const {
        const table::TableGlyph* begin = table::glyphs + face_.first_glyph;
        const table::TableGlyph* end = begin + face_.glyph_count;
        const auto* at =
            std::lower_bound(begin, end, code_point, [](const auto& glyph, uint32_t value) {
                return glyph.code_point < value;
            });
        return at != end && at->code_point == code_point ? at : nullptr;
    }

    const table::TableFace& face_;
};

} // namespace

// Picks the table face with the smallest weighted difference from the request; on a tie, the
// earlier face is kept.
std::unique_ptr<GlyphSource> open_glyph_source(const FaceKey& key) {
    const table::TableFace* best = &table::faces[0];
    for (uint32_t i = 0; i < table::face_count; ++i) {
        const table::TableFace& face = table::faces[i];
        const auto distance = [&](const table::TableFace& f) {
            // A one-pixel size difference (8) outweighs mismatches in bold, italic and underline
            // together (7). For a request of 13 px bold, a 14 px bold face scores 8 and beats a 12
            // px regular face, which scores 12.
            return std::abs(f.pixel_size - key.pixel_size) * 8 + (f.bold != key.bold) * 4 +
                   (f.italic != key.italic) * 2 + (f.underline != key.underline);
        };
        if (distance(face) < distance(*best)) best = &face;
    }
    return std::make_unique<TableSource>(*best);
}

// Gives a display label for the built-in face, not a file path.
const char* sans_serif_file() {
    return "DejaVu Sans (built in)";
}

} // namespace font
