// Font faces for the Linux GDI subset: the process's one table of opened faces, each with its
// glyph source (glyph_source.h) and its cache of glyphs, and the measuring and drawing of text
// that every glyph source shares.
//
// Fonts are a process-wide resource on Windows too: a face is opened on first use and kept.
#include <algorithm>
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "font/font_face.h"
#include "font/glyph_source.h"

namespace font {

// Owns its glyph source and renders each glyph once, on first request. Code points below 128 sit
// in fixed slots of pointers and the rest in a hash map; neither moves a glyph when another is
// added, so a returned reference stays valid while the face lives.
class Face {
  public:
    explicit Face(const FaceKey& key) : key_(key), source_(open_glyph_source(key)) {}
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    const Glyph& glyph(uint32_t code_point) {
        if (code_point < ascii_.size()) {
            auto& slot = ascii_[code_point];
            if (!slot) slot = std::make_unique<Glyph>(source_->render(code_point));
            return *slot;
        }
        auto found = others_.find(code_point);
        if (found == others_.end())
            found = others_.emplace(code_point, source_->render(code_point)).first;
        return found->second;
    }
    int kerning(uint32_t previous, uint32_t next) const { return source_->kerning(previous, next); }
    const GlyphSource& source() const { return *source_; }

    FaceKey key_;

  private:
    std::unique_ptr<GlyphSource> source_;
    std::array<std::unique_ptr<Glyph>, 128> ascii_{};
    std::unordered_map<uint32_t, Glyph> others_;
};

// Looks faces up by a linear search on the key. Each face is held by pointer, so growing the
// vector never moves a face, and the references handed out stay valid for the life of the process.
Face& face_for(const FaceKey& key) {
    static std::vector<std::unique_ptr<Face>> faces;
    for (auto& face : faces) {
        if (face->key_ == key) return *face;
    }
    faces.push_back(std::make_unique<Face>(key));
    return *faces.back();
}

int line_height(Face& face) {
    return face.source().line_height();
}
int ascent(Face& face) {
    return face.source().ascent();
}
const Glyph& glyph(Face& face, uint32_t code_point) {
    return face.glyph(code_point);
}

// Expects `index` below `text.size()`. For example, "é" as bytes C3 A9: C3 matches 110xxxxx, so
// length 2 and value 0x03; A9 adds its low six bits, giving (3 << 6) | 0x29 = 0xE9, which passes
// the checks, so `index` moves by 2.
uint32_t next_code_point(std::string_view text, size_t& index) {
    constexpr uint32_t replacement = 0xFFFD;
    const auto byte = [&](size_t at) { return static_cast<uint8_t>(text[at]); };
    const uint8_t first = byte(index);
    int length = 0;
    uint32_t value = 0;
    if (first < 0x80) {
        ++index;
        return first;
    } else if ((first & 0xE0) == 0xC0) {
        length = 2;
        value = first & 0x1F;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3;
        value = first & 0x0F;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4;
        value = first & 0x07;
    } else {
        ++index;
        return replacement;
    }
    // A truncated sequence, a bad continuation byte or an out-of-range value each consume only the
    // first byte, so decoding resumes at the very next byte.
    if (index + static_cast<size_t>(length) > text.size()) {
        ++index;
        return replacement;
    }
    for (int i = 1; i < length; ++i) {
        const uint8_t continuation = byte(index + static_cast<size_t>(i));
        if ((continuation & 0xC0) != 0x80) {
            ++index;
            return replacement;
        }
        value = (value << 6) | (continuation & 0x3F);
    }
    // Indexed by length, this rejects overlong forms: C0 80 decodes to 0, below 0x80, so it gives
    // U+FFFD. Surrogates and values past U+10FFFF are rejected too.
    static constexpr uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++index;
        return replacement;
    }
    index += static_cast<size_t>(length);
    return value;
}

// The kerning pair comes before each advance; `previous` starts at 0 for the first code point.
int text_width(Face& face, std::string_view utf8) {
    int width = 0;
    uint32_t previous = 0;
    for (size_t index = 0; index < utf8.size();) {
        const uint32_t code_point = next_code_point(utf8, index);
        width += face.kerning(previous, code_point) + face.glyph(code_point).advance;
        previous = code_point;
    }
    return width;
}

namespace {

// Mixes each 8-bit channel by alpha, rounding to nearest: above 255, below 0, alpha 128 gives
// (32640 + 127) / 255 = 128. The top byte of the result is always 0.
inline uint32_t blend(uint32_t below, uint32_t above, uint32_t alpha) {
    const uint32_t inverse = 255 - alpha;
    const auto channel = [&](int shift) {
        const uint32_t mixed =
            ((above >> shift) & 0xFF) * alpha + ((below >> shift) & 0xFF) * inverse;
        return ((mixed + 127) / 255) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

} // namespace

// Each glyph's box, from the line top `y` and the pen plus its offset, is cut to the clip. The pen
// still advances for glyphs clipped away entirely, so the return value is where the whole text
// ends.
int draw_text(Face& face, Framebuffer& framebuffer, int x, int y, std::string_view utf8,
              uint32_t rgb, int clip_left, int clip_top, int clip_right, int clip_bottom) {
    int pen = x;
    uint32_t previous = 0;
    for (size_t index = 0; index < utf8.size();) {
        const uint32_t code_point = next_code_point(utf8, index);
        pen += face.kerning(previous, code_point);
        previous = code_point;
        const Glyph& shape = face.glyph(code_point);
        const int left = pen + shape.offset_x;
        const int from_x = std::max(left, clip_left);
        const int to_x = std::min(left + shape.width, clip_right);
        const int from_y = std::max(y, clip_top);
        const int to_y = std::min(y + shape.height, clip_bottom);
        for (int row = from_y; row < to_y; ++row) {
            // `row - y` and `column - left` stay inside the coverage map, because the loop bounds
            // were clamped to the glyph's box.
            const uint8_t* coverage = shape.coverage.data() + static_cast<size_t>(row - y) *
                                                                  static_cast<size_t>(shape.width);
            uint32_t* pixels = framebuffer.row(row);
            for (int column = from_x; column < to_x; ++column) {
                const uint32_t alpha = coverage[column - left];
                if (alpha == 0) continue;
                // Full coverage writes `rgb` as given, with no blending; partial coverage blends
                // with the pixel below.
                pixels[column] = alpha == 255 ? rgb : blend(pixels[column], rgb, alpha);
            }
        }
        pen += shape.advance;
    }
    return pen;
}

} // namespace font
