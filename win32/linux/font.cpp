// Font faces and glyph cache for the Linux GDI subset (fontconfig + SDL2_ttf).
//
// The process keeps one table of opened faces and their glyphs: fonts are a process-wide
// resource on Windows too, and finding the font file costs several milliseconds, so it is
// looked up once, on the first text that is measured or drawn.
//
// Notes: where Windows always has a font, a Linux machine may have none: the first text then
// ends the program with a message naming the font and its package (see fail_without_font).
#include "win32/linux/font.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>

namespace font {

class Face {
  public:
    explicit Face(const FaceKey& key) : key_(key) {}
    ~Face() {
        if (font_ != nullptr) TTF_CloseFont(font_);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    void open();
    const Glyph& glyph(uint32_t code_point);
    int kerning(uint32_t previous, uint32_t next) const {
        if (font_ == nullptr || previous == 0) return 0;
        return TTF_GetFontKerningSizeGlyphs32(font_, previous, next);
    }

    FaceKey key_;
    TTF_Font* font_ = nullptr;
    int ascent_ = 0;
    int line_height_ = 0;

  private:
    Glyph render(uint32_t code_point) const;

    std::array<std::unique_ptr<Glyph>, 128> ascii_{};
    std::unordered_map<uint32_t, Glyph> others_;
};

namespace {

std::string find_sans_serif_file() {
    if (FcInit() == FcFalse) return {};
    std::string path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (pattern == nullptr) return {};
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match != nullptr) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
            path = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    // Only the path is kept: fontconfig's tables are not needed again in this process.
    FcFini();
    return path;
}

struct FontTable {
    bool searched = false;
    bool ttf_ready = false;
    std::string file;
    std::vector<std::unique_ptr<Face>> faces;
};

FontTable& table() {
    static FontTable fonts;
    return fonts;
}

// Without its font the game would show an empty board and blank menus: the program ends at
// once instead, saying which font it needs and how to get it.
[[noreturn]] void fail_without_font(const std::string& reason) {
    std::fprintf(
        stderr,
        "Tirrel cannot draw its text: %s.\n"
        "It needs the font DejaVu Sans, found through fontconfig as \"sans-serif\". Install it "
        "with the Debian package fonts-dejavu-core: sudo apt install fonts-dejavu-core\n",
        reason.c_str());
    std::exit(1);
}

// Finds the font file and makes sure it opens, once per process, on the first text.
const std::string& font_file() {
    FontTable& fonts = table();
    if (!fonts.searched) {
        fonts.searched = true;
        fonts.file = find_sans_serif_file();
        if (fonts.file.empty()) fail_without_font("fontconfig finds no font for \"sans-serif\"");
        fonts.ttf_ready = TTF_WasInit() != 0 || TTF_Init() == 0;
        if (!fonts.ttf_ready)
            fail_without_font(std::string("SDL_ttf does not start (") + TTF_GetError() + ")");
        TTF_Font* trial = TTF_OpenFont(fonts.file.c_str(), 12);
        if (trial == nullptr)
            fail_without_font("the font file " + fonts.file + " does not open (" + TTF_GetError() +
                              ")");
        TTF_CloseFont(trial);
    }
    return fonts.file;
}

} // namespace

void Face::open() {
    const std::string& file = font_file();
    if (!file.empty() && table().ttf_ready) {
        font_ = TTF_OpenFont(file.c_str(), std::max(1, key_.pixel_size));
    }
    if (font_ != nullptr) {
        int style = TTF_STYLE_NORMAL;
        if (key_.bold) style |= TTF_STYLE_BOLD;
        if (key_.italic) style |= TTF_STYLE_ITALIC;
        if (key_.underline) style |= TTF_STYLE_UNDERLINE;
        TTF_SetFontStyle(font_, style);
        TTF_SetFontHinting(font_, TTF_HINTING_NORMAL);
        ascent_ = TTF_FontAscent(font_);
        line_height_ = TTF_FontHeight(font_);
    } else {
        // No font: keep the proportions of a typical sans-serif face so layout still works.
        ascent_ = (key_.pixel_size * 93 + 50) / 100;
        line_height_ = (key_.pixel_size * 116 + 50) / 100;
    }
}

namespace {

// Coverage is raised by a fifth (and capped) so that stems of small text come out solid, as
// with the contrast Windows gives its anti-aliased text: an unhinted 12-pixel stem otherwise
// never covers a pixel fully and the text looks grey and blurred.
const std::array<uint8_t, 256>& contrast() {
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> values{};
        for (int alpha = 0; alpha < 256; ++alpha)
            values[alpha] = static_cast<uint8_t>(std::min(255, (alpha * 6 + 2) / 5));
        return values;
    }();
    return table;
}

} // namespace

Glyph Face::render(uint32_t code_point) const {
    Glyph result;
    if (font_ == nullptr) {
        result.advance = (key_.pixel_size * 6 + 5) / 10;
        return result;
    }
    int min_x = 0;
    int max_x = 0;
    int min_y = 0;
    int max_y = 0;
    int advance = 0;
    if (TTF_GlyphMetrics32(font_, code_point, &min_x, &max_x, &min_y, &max_y, &advance) != 0) {
        return result;
    }
    result.advance = advance;
    // The shaded renderer gives 8-bit palette indices from 0 (background) to 255
    // (foreground): exactly the glyph's coverage. The map starts at the line's top and, for
    // glyphs reaching left of the pen, at the pen plus their negative left bearing.
    SDL_Surface* surface = TTF_RenderGlyph32_Shaded(
        font_, code_point, SDL_Color{255, 255, 255, 255}, SDL_Color{0, 0, 0, 255});
    if (surface == nullptr) return result;
    if (surface->format->BytesPerPixel == 1) {
        result.offset_x = std::min(min_x, 0);
        result.width = surface->w;
        result.height = surface->h;
        result.coverage.resize(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
        const auto* source = static_cast<const uint8_t*>(surface->pixels);
        for (int y = 0; y < surface->h; ++y) {
            const uint8_t* from = source + static_cast<ptrdiff_t>(y) * surface->pitch;
            uint8_t* to = result.coverage.data() + static_cast<ptrdiff_t>(y) * surface->w;
            for (int x = 0; x < surface->w; ++x)
                to[x] = contrast()[from[x]];
        }
    }
    SDL_FreeSurface(surface);
    return result;
}

const Glyph& Face::glyph(uint32_t code_point) {
    if (code_point < ascii_.size()) {
        auto& slot = ascii_[code_point];
        if (!slot) slot = std::make_unique<Glyph>(render(code_point));
        return *slot;
    }
    auto found = others_.find(code_point);
    if (found == others_.end()) found = others_.emplace(code_point, render(code_point)).first;
    return found->second;
}

Face& face_for(const FaceKey& key) {
    FontTable& fonts = table();
    for (auto& face : fonts.faces) {
        if (face->key_ == key) return *face;
    }
    fonts.faces.push_back(std::make_unique<Face>(key));
    fonts.faces.back()->open();
    return *fonts.faces.back();
}

int line_height(Face& face) {
    return face.line_height_;
}
int ascent(Face& face) {
    return face.ascent_;
}
const Glyph& glyph(Face& face, uint32_t code_point) {
    return face.glyph(code_point);
}
const char* sans_serif_file() {
    return font_file().c_str();
}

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
    static constexpr uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++index;
        return replacement;
    }
    index += static_cast<size_t>(length);
    return value;
}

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
            const uint8_t* coverage = shape.coverage.data() + static_cast<size_t>(row - y) *
                                                                  static_cast<size_t>(shape.width);
            uint32_t* pixels = framebuffer.row(row);
            for (int column = from_x; column < to_x; ++column) {
                const uint32_t alpha = coverage[column - left];
                if (alpha == 0) continue;
                pixels[column] = alpha == 255 ? rgb : blend(pixels[column], rgb, alpha);
            }
        }
        pen += shape.advance;
    }
    return pen;
}

} // namespace font
