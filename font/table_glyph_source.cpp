// The glyph source of every Linux build: glyphs taken from the table drawn at build time
// (glyph_table.h) from DejaVu Sans with SDL2_ttf, so no font file, fontconfig or SDL2_ttf is
// needed at run time, and the desktop, the tests and the browser show the same pixels.
//
// Notes: the table holds the faces the programs draw with (the stock font). A face it lacks is
// drawn from the nearest one it has, scaled to the asked size, with bold, italic and underline
// made from its coverage (a wider stroke, a slant, a line) rather than from the outlines as
// SDL2_ttf does; such text measures and looks close to, not exactly like, a rasterised face.
// A character the table lacks shows as U+FFFD.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "font/glyph_source.h"
#include "font/glyph_table.h"

namespace font {
namespace {

// How much a synthetic italic leans: SDL2_ttf's slant.
constexpr double italic_slant = 0.207;

int scaled(int value, double scale) {
    return static_cast<int>(std::lround(value * scale));
}

Glyph glyph_of(const table::TableGlyph& found) {
    Glyph result;
    result.advance = found.advance;
    result.offset_x = found.offset_x;
    result.width = found.width;
    result.height = found.height;
    const uint8_t* from = table::coverage + found.coverage;
    result.coverage.assign(from, from + static_cast<size_t>(found.width) * found.height);
    return result;
}

uint8_t coverage_at(const Glyph& glyph, int x, int y) {
    if (x < 0 || y < 0 || x >= glyph.width || y >= glyph.height) return 0;
    return glyph.coverage[static_cast<size_t>(y) * glyph.width + x];
}

// The glyph at `scale` times its size, each pixel sampled between its four nearest neighbours.
Glyph resized(const Glyph& glyph, double scale) {
    Glyph result;
    result.advance = scaled(glyph.advance, scale);
    result.offset_x = scaled(glyph.offset_x, scale);
    if (glyph.width == 0 || glyph.height == 0) return result;
    result.width = std::max(1, scaled(glyph.width, scale));
    result.height = std::max(1, scaled(glyph.height, scale));
    result.coverage.resize(static_cast<size_t>(result.width) * result.height);
    for (int y = 0; y < result.height; ++y)
        for (int x = 0; x < result.width; ++x) {
            const double source_x = (x + 0.5) / scale - 0.5;
            const double source_y = (y + 0.5) / scale - 0.5;
            const int left = static_cast<int>(std::floor(source_x));
            const int top = static_cast<int>(std::floor(source_y));
            const double across = source_x - left;
            const double down = source_y - top;
            const double value = (coverage_at(glyph, left, top) * (1 - across) +
                                  coverage_at(glyph, left + 1, top) * across) *
                                     (1 - down) +
                                 (coverage_at(glyph, left, top + 1) * (1 - across) +
                                  coverage_at(glyph, left + 1, top + 1) * across) *
                                     down;
            result.coverage[static_cast<size_t>(y) * result.width + x] =
                static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
        }
    return result;
}

// The glyph on a larger map: `left` more columns on the left, `right` on the right and
// `below` more rows at the bottom.
Glyph widened(const Glyph& glyph, int left, int right, int below) {
    Glyph result = glyph;
    result.offset_x -= left;
    result.width += left + right;
    result.height += below;
    result.coverage.assign(static_cast<size_t>(result.width) * result.height, 0);
    for (int y = 0; y < glyph.height; ++y)
        std::copy_n(glyph.coverage.begin() + static_cast<ptrdiff_t>(y) * glyph.width, glyph.width,
                    result.coverage.begin() + static_cast<ptrdiff_t>(y) * result.width + left);
    return result;
}

// Bold: each stroke made `extra` pixels wider to the right, and the advance with it.
Glyph emboldened(const Glyph& glyph, int extra) {
    Glyph result = widened(glyph, 0, extra, 0);
    result.advance += extra;
    for (int y = 0; y < result.height; ++y)
        for (int x = result.width - 1; x >= 0; --x) {
            uint8_t& pixel = result.coverage[static_cast<size_t>(y) * result.width + x];
            for (int step = 1; step <= extra; ++step)
                pixel = std::max(pixel, coverage_at(glyph, x - step, y));
        }
    return result;
}

// Italic: each row moved right by the slant times its height above the baseline.
Glyph slanted(const Glyph& glyph, int ascent) {
    const auto shift = [&](int y) {
        return static_cast<int>(std::lround((ascent - y) * italic_slant));
    };
    const int most = std::max(shift(0), 0);
    const int least = std::min(shift(std::max(glyph.height - 1, 0)), 0);
    Glyph result = widened(glyph, -least, most, 0);
    std::fill(result.coverage.begin(), result.coverage.end(), uint8_t{0});
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            result.coverage[static_cast<size_t>(y) * result.width + x + shift(y) - least] =
                coverage_at(glyph, x, y);
    return result;
}

// Underline: a line across the advance, just below the baseline.
Glyph underlined(const Glyph& glyph, int ascent, int thickness) {
    const int left = std::max(glyph.offset_x, 0);
    const int right = std::max(glyph.advance - (glyph.offset_x + glyph.width), 0);
    const int below = std::max(ascent + 1 + thickness - glyph.height, 0);
    Glyph result = widened(glyph, left, right, below);
    for (int y = ascent + 1; y < ascent + 1 + thickness; ++y)
        for (int x = 0; x < glyph.advance; ++x)
            result.coverage[static_cast<size_t>(y) * result.width + x - result.offset_x] = 255;
    return result;
}

class TableSource final : public GlyphSource {
  public:
    TableSource(const table::TableFace& face, const FaceKey& key)
        : face_(face), key_(key),
          scale_(static_cast<double>(std::max(key.pixel_size, 1)) / face.pixel_size) {}

    bool has_font() const override { return face_.has_font; }
    int ascent() const override { return exact() ? face_.ascent : scaled(face_.ascent, scale_); }
    int line_height() const override {
        return exact() ? face_.line_height : scaled(face_.line_height, scale_);
    }

    Glyph render(uint32_t code_point) const override {
        const table::TableGlyph* found = find(code_point);
        if (found == nullptr) found = find(0xFFFD);
        if (found == nullptr) return Glyph{};
        Glyph result = glyph_of(*found);
        if (exact()) return result;
        if (face_.pixel_size != key_.pixel_size) result = resized(result, scale_);
        const int size = std::max(key_.pixel_size, 1);
        if (key_.bold && !face_.bold) result = emboldened(result, std::max(1, size / 24));
        if (key_.italic && !face_.italic) result = slanted(result, ascent());
        if (key_.underline && !face_.underline)
            result = underlined(result, ascent(), std::max(1, (size + 7) / 14));
        return result;
    }

    int kerning(uint32_t previous, uint32_t next) const override {
        if (previous == 0) return 0;
        const table::TableKerning* begin = table::kernings + face_.first_kerning;
        const table::TableKerning* end = begin + face_.kerning_count;
        const auto* at = std::lower_bound(
            begin, end, table::TableKerning{previous, next, 0}, [](const auto& a, const auto& b) {
                return a.previous != b.previous ? a.previous < b.previous : a.next < b.next;
            });
        if (at == end || at->previous != previous || at->next != next) return 0;
        return exact() ? at->amount : scaled(at->amount, scale_);
    }

  private:
    // The table holds this very face.
    bool exact() const {
        return face_.pixel_size == key_.pixel_size && face_.bold == key_.bold &&
               face_.italic == key_.italic && face_.underline == key_.underline;
    }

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
    FaceKey key_;
    double scale_;
};

} // namespace

std::unique_ptr<GlyphSource> open_glyph_source(const FaceKey& key) {
    const table::TableFace* best = &table::faces[0];
    const auto distance = [&](const table::TableFace& face) {
        return std::abs(face.pixel_size - key.pixel_size) * 8 + (face.bold != key.bold) * 4 +
               (face.italic != key.italic) * 2 + (face.underline != key.underline);
    };
    for (uint32_t i = 0; i < table::face_count; ++i)
        if (distance(table::faces[i]) < distance(*best)) best = &table::faces[i];
    return std::make_unique<TableSource>(*best, key);
}

const char* sans_serif_file() {
    return "DejaVu Sans (built in)";
}

} // namespace font
