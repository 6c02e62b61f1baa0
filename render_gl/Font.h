#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tidepool::render_gl {

// A TrueType font baked once into a signed-distance-field atlas, so one atlas draws crisp text at every size,
// on the UI and in the world. Covers printable ASCII and Latin-1; anything else draws as '?'.
//
// Metrics are in em units: multiply by the font size (the em square in the caller's units) to place glyphs.
// y goes up from the baseline.
class Font {
public:
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the quad around the glyph's distance field, from the pen
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // its place in the atlas (v grows with the atlas rows)
        float advance = 0;
        bool visible = false;  // false for blanks: nothing to draw
    };

    // The pixel size the atlas is baked at and how far (in those pixels) the distance field reaches.
    static constexpr float kBakeSize = 40;
    static constexpr int kFieldPadding = 5;

    // Throws GlError when the file cannot be read or is not a font.
    explicit Font(const std::string& path);

    const Glyph& Find(char32_t codepoint) const;
    float Ascent() const { return _ascent; }
    float Descent() const { return _descent; }  // negative: below the baseline
    // Baseline to baseline.
    float LineHeight() const { return _lineHeight; }

    // One byte per texel: the distance field, 128 on the outline; rows in the order of the v coordinate.
    int AtlasWidth() const { return _atlasWidth; }
    int AtlasHeight() const { return _atlasHeight; }
    const std::vector<uint8_t>& Atlas() const { return _atlas; }

private:
    static constexpr char32_t kFirst = 32, kLast = 255;

    std::vector<Glyph> _glyphs;  // kFirst..kLast
    float _ascent = 0, _descent = 0, _lineHeight = 0;
    int _atlasWidth = 0, _atlasHeight = 0;
    std::vector<uint8_t> _atlas;
};

}  // namespace tidepool::render_gl
