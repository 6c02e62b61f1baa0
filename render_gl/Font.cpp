/*
 * Bakes a font file into one distance-field atlas and looks up glyphs in it. The constructor does
 * all the work in two passes: it renders and places each glyph on shelves, then, once the height
 * is known, allocates the atlas, copies the bitmaps in and rescales the texture coordinates. Find
 * afterwards just indexes the finished table.
 */
#include "render_gl/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <stb/stb_truetype.h>

#include "render_gl/GlError.h"

namespace tidepool::render_gl {
namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kGap = 1;  // texels between glyphs, so bilinear sampling never bleeds a neighbour in
constexpr unsigned char kOnEdge = 128;

}  // namespace

Font::Font(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw GlError("font " + path + " cannot be read");
    // stb_truetype keeps pointers into this buffer through info, so it must live until the last
    // glyph is rendered.
    const std::vector<unsigned char> data{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
        throw GlError("font " + path + " is not a TrueType font");

    // Multiplying by scale and dividing by kBakeSize turns font units into em units: an ascent of
    // 800 in a 1000-unit em is 32 pixels, then 0.8.
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, kBakeSize);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    _ascent = static_cast<float>(ascent) * scale / kBakeSize;
    _descent = static_cast<float>(descent) * scale / kBakeSize;
    _lineHeight = static_cast<float>(ascent - descent + lineGap) * scale / kBakeSize;

    // Shelf packing: glyphs left to right, a new shelf when the row is full. Bitmaps are kept until the
    // atlas height is known.
    struct Baked {
        unsigned char* pixels;
        int width, height, x, y;
    };
    std::vector<Baked> baked;
    _glyphs.resize(kLast - kFirst + 1);
    int penX = kGap, penY = kGap, shelfHeight = 0;
    for (char32_t c = kFirst; c <= kLast; ++c) {
        Glyph& glyph = _glyphs[c - kFirst];
        const int codepoint = static_cast<int>(c);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, codepoint, &advance, &bearing);
        glyph.advance = static_cast<float>(advance) * scale / kBakeSize;
        int width = 0, height = 0, xoff = 0, yoff = 0;
        // The field is 128 on the outline and changes by 128 / 5 = 25.6 per pixel, so it reaches 0
        // just at the padding's outer edge.
        unsigned char* pixels =
            stbtt_GetCodepointSDF(&info, scale, codepoint, kFieldPadding, kOnEdge,
                                  static_cast<float>(kOnEdge) / kFieldPadding, &width, &height, &xoff, &yoff);
        if (!pixels) continue;  // a blank: advance only
        if (penX + width + kGap > kAtlasWidth) {
            penX = kGap;
            penY += shelfHeight + kGap;
            shelfHeight = 0;
        }
        baked.push_back({pixels, width, height, penX, penY});
        glyph.visible = true;
        glyph.x0 = static_cast<float>(xoff) / kBakeSize;
        glyph.x1 = static_cast<float>(xoff + width) / kBakeSize;
        // stb's yoff counts downwards from the baseline, hence the sign change: yoff -30 and
        // height 35 give y1 = 0.75 and y0 = -0.125.
        glyph.y1 = static_cast<float>(-yoff) / kBakeSize;
        glyph.y0 = static_cast<float>(-yoff - height) / kBakeSize;
        // Atlas row r holds bitmap row (r - y); bitmap rows run top down, so the glyph's top is at v of row
        // y.
        glyph.u0 = static_cast<float>(penX);
        glyph.u1 = static_cast<float>(penX + width);
        glyph.v1 = static_cast<float>(penY);
        glyph.v0 = static_cast<float>(penY + height);
        penX += width + kGap;
        shelfHeight = std::max(shelfHeight, height);
    }
    _atlasWidth = kAtlasWidth;
    _atlasHeight = penY + shelfHeight + kGap;
    _atlas.assign(static_cast<size_t>(_atlasWidth) * static_cast<size_t>(_atlasHeight), 0);
    for (const Baked& b : baked) {
        // Bitmap rows are b.width bytes apart but atlas rows are _atlasWidth apart, so each row is
        // copied separately.
        for (int row = 0; row < b.height; ++row)
            std::copy_n(b.pixels + row * b.width, b.width, _atlas.begin() + (b.y + row) * _atlasWidth + b.x);
        stbtt_FreeSDF(b.pixels, nullptr);
    }
    // Until here the coordinates were in texels, because v needs the final atlas height.
    for (Glyph& glyph : _glyphs) {
        glyph.u0 /= static_cast<float>(_atlasWidth);
        glyph.u1 /= static_cast<float>(_atlasWidth);
        glyph.v0 /= static_cast<float>(_atlasHeight);
        glyph.v1 /= static_cast<float>(_atlasHeight);
    }
}

const Font::Glyph& Font::Find(char32_t codepoint) const {
    // Codes 127 to 159 are control characters. Replacing them and out-of-range codes first keeps
    // the index below inside the table.
    if (codepoint < kFirst || codepoint > kLast || (codepoint >= 127 && codepoint < 160)) codepoint = U'?';
    return _glyphs[codepoint - kFirst];
}

}  // namespace tidepool::render_gl
