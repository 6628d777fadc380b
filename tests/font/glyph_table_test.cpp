// The built-in glyph table against the rasteriser it was drawn with: every face's metrics, every
// glyph's advance, placement and coverage, and every kerning pair are what SDL2_ttf draws from
// the build machine's DejaVu Sans now, so text in the programs keeps the rasteriser's pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "font/glyph_source.h"
#include "font/glyph_table.h"

namespace {

using font::table::TableFace;
using font::table::TableGlyph;
using font::table::TableKerning;

// Copies one glyph's coverage out of the shared table. The glyph's coverage field is an offset
// into font::table::coverage, and the bitmap takes width times height bytes, one per pixel. The
// cast widens the product to size_t before it is multiplied. A glyph of zero width or height gives
// an empty vector, which must then match an empty drawn coverage.
std::vector<uint8_t> table_coverage(const TableGlyph& glyph) {
    const uint8_t* from = font::table::coverage + glyph.coverage;
    return std::vector<uint8_t>(from, from + static_cast<size_t>(glyph.width) * glyph.height);
}

TEST(GlyphTable, HoldsWhatTheRasteriserDraws) {
    ASSERT_GT(font::table::face_count, 0u);
    // Each face in the table is checked against a live rasteriser opened with the same size and
    // style. SCOPED_TRACE tags any failure with the face's pixel size.
    for (uint32_t face_index = 0; face_index < font::table::face_count; ++face_index) {
        const TableFace& face = font::table::faces[face_index];
        SCOPED_TRACE(face.pixel_size);
        const auto source = font::open_glyph_source(
            font::FaceKey{face.pixel_size, face.bold, face.italic, face.underline});
        // An ASSERT inside the loop ends the whole test, not just this face. Every comparison
        // below would otherwise call into a source with no font.
        ASSERT_TRUE(source->has_font());
        EXPECT_EQ(face.ascent, source->ascent());
        EXPECT_EQ(face.line_height, source->line_height());

        // A face's glyphs are a contiguous slice of the shared glyph array: glyph_count entries
        // starting at first_glyph.
        const TableGlyph* glyphs = font::table::glyphs + face.first_glyph;
        const TableGlyph* glyphs_end = glyphs + face.glyph_count;
        // is_sorted with < only checks for non-decreasing order. It is enough for the halving
        // lookup to find a code point.
        EXPECT_TRUE(std::is_sorted(glyphs, glyphs_end, [](const auto& a, const auto& b) {
            return a.code_point < b.code_point;
        })) << "looked up by halving";
        for (const TableGlyph* glyph = glyphs; glyph != glyphs_end; ++glyph) {
            SCOPED_TRACE(glyph->code_point);
            const font::Glyph drawn = source->render(glyph->code_point);
            EXPECT_EQ(glyph->advance, drawn.advance);
            EXPECT_EQ(glyph->offset_x, drawn.offset_x);
            EXPECT_EQ(glyph->width, drawn.width);
            EXPECT_EQ(glyph->height, drawn.height);
            EXPECT_EQ(table_coverage(*glyph), drawn.coverage);
        }

        // Every pair of the table's characters: its kerning, or none when the table has none.
        const TableKerning* kernings = font::table::kernings + face.first_kerning;
        const TableKerning* kernings_end = kernings + face.kerning_count;
        // Orders kernings by the previous code point, then by the next. The lower_bound below uses
        // the same order as the table's search.
        const auto before = [](const TableKerning& a, const TableKerning& b) {
            return a.previous != b.previous ? a.previous < b.previous : a.next < b.next;
        };
        EXPECT_TRUE(std::is_sorted(kernings, kernings_end, before)) << "looked up by halving";
        // Every ordered pair is checked, including a glyph followed by itself, so a face of n
        // glyphs costs n times n kerning lookups. A pair the table does not list must get zero
        // kerning from the rasteriser.
        for (const TableGlyph* previous = glyphs; previous != glyphs_end; ++previous)
            for (const TableGlyph* next = glyphs; next != glyphs_end; ++next) {
                // The amount 0 in the probe does not matter, because `before` compares only the
                // two code points.
                const TableKerning wanted{previous->code_point, next->code_point, 0};
                // lower_bound returns the first entry not ordered before the probe. It is the
                // wanted pair only if both code points match; otherwise the table has no kerning
                // for it.
                const TableKerning* at = std::lower_bound(kernings, kernings_end, wanted, before);
                const bool listed = at != kernings_end && at->previous == wanted.previous &&
                                    at->next == wanted.next;
                // An ASSERT stops at the first wrong pair, so one bad face cannot produce
                // n-squared failures.
                ASSERT_EQ(listed ? at->amount : 0,
                          source->kerning(previous->code_point, next->code_point))
                    << previous->code_point << " then " << next->code_point;
            }
    }
}

} // namespace
