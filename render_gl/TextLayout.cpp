/*
 * Layout decodes UTF-8 into codepoints, has BreakLines split them into index ranges with measured
 * widths, then walks those ranges to place one quad per visible glyph. The stages share the member
 * buffers and must run in that order, since lines index into the codepoints and alignment needs
 * the widest line first. Each call overwrites the previous result.
 */
#include "render_gl/TextLayout.h"

#include <algorithm>

namespace tidepool::render_gl {
namespace {

constexpr char32_t kReplacement = U'?';

bool IsContinuation(unsigned char byte) {
    return (byte >> 6) == 0x2;
}

// Appends the codepoints of UTF-8 text. A malformed or cut-off sequence becomes one replacement character
// (its lead byte and the continuation bytes that follow it).
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const size_t length = byte < 0x80           ? 1
                              : (byte >> 5) == 0x6  ? 2
                              : (byte >> 4) == 0xE  ? 3
                              : (byte >> 3) == 0x1E ? 4
                                                    : 0;
        // The mask drops the length bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For example 0xC3 0xA9 starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
        char32_t codepoint = length == 1 ? byte : byte & (0x7F >> length);
        size_t read = 1;
        while (read < length && i + read < text.size() &&
               IsContinuation(static_cast<unsigned char>(text[i + read]))) {
            codepoint = (codepoint << 6) | (static_cast<unsigned char>(text[i + read]) & 0x3F);
            ++read;
        }
        // A stray continuation byte has length 0 and becomes one replacement by itself. At least
        // one byte is consumed each time, so the loop always advances.
        out.push_back(length != 0 && read == length ? codepoint : kReplacement);
        i += read;
    }
}

}  // namespace

void TextLayout::BreakLines(const Font& font, const Options& options) {
    _lines.clear();
    size_t lineStart = 0;
    float width = 0;
    // The last space on the line so far, where a wrap would break, and the line's width before it.
    size_t breakAt = 0;
    float widthAtBreak = 0;
    bool hasBreak = false;
    for (size_t i = 0; i < _codepoints.size(); ++i) {
        const char32_t c = _codepoints[i];
        if (c == U'\n') {
            _lines.push_back({lineStart, i, width});
            lineStart = i + 1;
            width = 0;
            hasBreak = false;
            continue;
        }
        const float advance = font.Find(c).advance * options.size;
        // A space never triggers a wrap itself, so it may run past the width.
        if (c == U' ') {
            breakAt = i;
            widthAtBreak = width;
            hasBreak = true;
        } else if (options.wrapWidth > 0 && width + advance > options.wrapWidth && hasBreak) {
            // Wrap at the last space: it is dropped, the rest of the word moves to the next line.
            _lines.push_back({lineStart, breakAt, widthAtBreak});
            lineStart = breakAt + 1;
            width = 0;
            // Measures the part of the word already passed, without character i, which is added
            // below. With advances of 1 and a width of 5, "abc def" wraps at "e": the first line
            // keeps width 3, "d" is remeasured as 1 and "e" makes it 2.
            for (size_t k = lineStart; k < i; ++k) width += font.Find(_codepoints[k]).advance * options.size;
            hasBreak = false;
        }
        width += advance;
    }
    // Runs for empty text too, so there is at least one line and the size minus one in Layout
    // cannot underflow.
    _lines.push_back({lineStart, _codepoints.size(), width});
}

void TextLayout::Layout(const Font& font, std::string_view utf8, const Options& options) {
    DecodeUtf8(utf8, _codepoints);
    BreakLines(font, options);
    _quads.clear();
    _blockWidth = 0;
    for (const Line& line : _lines) _blockWidth = std::max(_blockWidth, line.width);
    const float lineHeight = font.LineHeight() * options.size * options.lineSpacing;
    _blockHeight =
        lineHeight * static_cast<float>(_lines.size() - 1) + (font.Ascent() - font.Descent()) * options.size;
    // Without wrapping the widest line sets the width: at 10, a centred line of 4 starts at 3.
    const float alignWidth = options.wrapWidth > 0 ? options.wrapWidth : _blockWidth;
    float baseline = -font.Ascent() * options.size;
    for (const Line& line : _lines) {
        float x = options.align == Align::Left     ? 0
                  : options.align == Align::Center ? (alignWidth - line.width) * 0.5f
                                                   : alignWidth - line.width;
        for (size_t i = line.first; i < line.end; ++i) {
            const Font::Glyph& glyph = font.Find(_codepoints[i]);
            if (glyph.visible)
                _quads.push_back({x + glyph.x0 * options.size, baseline + glyph.y0 * options.size,
                                  x + glyph.x1 * options.size, baseline + glyph.y1 * options.size, glyph.u0,
                                  glyph.v0, glyph.u1, glyph.v1});
            x += glyph.advance * options.size;
        }
        baseline -= lineHeight;
    }
}

}  // namespace tidepool::render_gl
