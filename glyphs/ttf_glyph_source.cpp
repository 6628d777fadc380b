// The rasterising glyph source of the glyph table generator (glyph_table_generator.cpp), which
// draws the table the programs take their glyphs from at build time: the build machine's
// sans-serif face found once through fontconfig, opened with SDL2_ttf, its glyphs rendered on
// demand.
//
// A build machine may have no font: the generator then ends with a message naming the font and
// its package (see fail_without_font), so the build stops there.
#include "font/font_face.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "font/glyph_source.h"

namespace font {

class TtfSource final : public GlyphSource {
  public:
    explicit TtfSource(const FaceKey& key) : key_(key) {}
    ~TtfSource() override {
        if (font_ != nullptr) TTF_CloseFont(font_);
    }
    TtfSource(const TtfSource&) = delete;
    TtfSource& operator=(const TtfSource&) = delete;

    void open();
    bool has_font() const override { return font_ != nullptr; }
    int ascent() const override { return ascent_; }
    int line_height() const override { return line_height_; }
    Glyph render(uint32_t code_point) const override;
    int kerning(uint32_t previous, uint32_t next) const override {
        if (font_ == nullptr || previous == 0) return 0;
        return TTF_GetFontKerningSizeGlyphs32(font_, previous, next);
    }

  private:
    FaceKey key_;
    TTF_Font* font_ = nullptr;
    int ascent_ = 0;
    int line_height_ = 0;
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
};

FontTable& table() {
    static FontTable fonts;
    return fonts;
}

// Without its font the table would draw an empty board and blank menus: the generator ends at
// once instead, saying which font it needs and how to get it.
[[noreturn]] void fail_without_font(const std::string& reason) {
    std::fprintf(
        stderr,
        "Tirrel's glyphs cannot be drawn: %s.\n"
        "The build needs the font DejaVu Sans, found through fontconfig as \"sans-serif\". Install "
        "it with the Debian package fonts-dejavu-core: sudo apt install fonts-dejavu-core\n",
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

void TtfSource::open() {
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

Glyph TtfSource::render(uint32_t code_point) const {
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

std::unique_ptr<GlyphSource> open_glyph_source(const FaceKey& key) {
    auto source = std::make_unique<TtfSource>(key);
    source->open();
    return source;
}

const char* sans_serif_file() {
    return font_file().c_str();
}

} // namespace font
