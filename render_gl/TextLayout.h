#pragma once

#include <string_view>
#include <vector>

#include "render_gl/Font.h"

namespace tidepool::render_gl {

// Breaks text into lines and places its glyphs, for UI text and 3D text alike. The buffers are kept from one
// call to the next, so laying out every frame allocates nothing once they have grown.
//
// Units are the caller's (canvas units, world units): `size` is the em size in them. The block's top left is
// at (0, 0), lines go down (negative y), each line aligned inside the alignment width.
class TextLayout {
public:
    enum class Align { Left, Center, Right };
    struct Options {
        float size = 1;
        // Lines wrap at spaces to stay within this width; 0 wraps only at line breaks. A word longer than the
        // width stays whole on a line of its own.
        float wrapWidth = 0;
        Align align = Align::Left;
        // Multiplies the font's line height.
        float lineSpacing = 1;
    };
    struct Quad {
        float x0, y0, x1, y1;
        float u0, v0, u1, v1;
    };

    void Layout(const Font& font, std::string_view utf8, const Options& options);

    const std::vector<Quad>& Quads() const { return _quads; }
    // The widest line, and all the lines from the first's top to the last's bottom.
    float BlockWidth() const { return _blockWidth; }
    float BlockHeight() const { return _blockHeight; }
    int LineCount() const { return static_cast<int>(_lines.size()); }

private:
    struct Line {
        size_t first, end;  // into _codepoints
        float width;
    };

    void BreakLines(const Font& font, const Options& options);

    std::vector<char32_t> _codepoints;
    std::vector<Line> _lines;
    std::vector<Quad> _quads;
    float _blockWidth = 0;
    float _blockHeight = 0;
};

}  // namespace tidepool::render_gl
