#include "render_gl/TextLayout.h"

#include <gtest/gtest.h>

#include "render_gl/GlRenderer.h"

namespace tidepool::render_gl {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    float Advance(char32_t c) const { return font.Find(c).advance * kSize; }

    static constexpr float kSize = 20;
    Font font{GlRenderer::DefaultFontPath()};
    TextLayout layout;
};

TEST_F(TextLayoutTest, OneLineRunsLeftToRightFromTheTopLeft) {
    layout.Layout(font, "Ab c", {kSize});
    ASSERT_EQ(3u, layout.Quads().size()) << "the space draws nothing";
    EXPECT_EQ(1, layout.LineCount());
    EXPECT_FLOAT_EQ(Advance('A') + Advance('b') + Advance(' ') + Advance('c'), layout.BlockWidth());
    EXPECT_FLOAT_EQ((font.Ascent() - font.Descent()) * kSize, layout.BlockHeight());
    const auto& q = layout.Quads();
    EXPECT_LT(q[0].x0, q[1].x0);
    EXPECT_LT(q[1].x0, q[2].x0);
    // Glyphs sit on the baseline one ascent below the top: 'A' reaches up to near the top, not above it.
    EXPECT_LT(q[0].y1, 0.f);
    EXPECT_GT(q[0].y1, -font.Ascent() * kSize * 0.5f);
    // Atlas rows grow downwards in v, so a glyph's top has the smaller v.
    EXPECT_LT(q[0].v1, q[0].v0);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndAlignsEachLine) {
    const float word = Advance('a') * 3;
    TextLayout::Options options{kSize};
    options.wrapWidth = word * 2 + Advance(' ') + 1;  // "aaa aaa" fits, a third word does not
    options.align = TextLayout::Align::Right;
    layout.Layout(font, "aaa aaa aaa", options);
    ASSERT_EQ(2, layout.LineCount());
    EXPECT_FLOAT_EQ(font.LineHeight() * kSize + (font.Ascent() - font.Descent()) * kSize,
                    layout.BlockHeight());
    // The second line ("aaa") is pushed right inside the wrap width.
    const TextLayout::Quad& lastLineFirst = layout.Quads()[6];
    EXPECT_NEAR(options.wrapWidth - word + font.Find('a').x0 * kSize, lastLineFirst.x0, 1e-3f);
    EXPECT_LT(lastLineFirst.y0, layout.Quads()[0].y0) << "below the first line";

    options.align = TextLayout::Align::Center;
    options.wrapWidth = word;  // narrower than a word with its space: each word on its own line, whole
    layout.Layout(font, "aaaa b", options);
    ASSERT_EQ(2, layout.LineCount());
    EXPECT_FLOAT_EQ(Advance('a') * 4, layout.BlockWidth());
    EXPECT_NEAR((word - Advance('b')) * 0.5f + font.Find('b').x0 * kSize, layout.Quads()[4].x0, 1e-3f);
}

TEST_F(TextLayoutTest, LineBreaksLatinOneAndReplacement) {
    // é is in the font's range; the euro sign, a lone continuation byte and a cut-off sequence are not.
    layout.Layout(font, "\xC3\xA9\n\xE2\x82\xAC\x80\xE2\x82", {kSize});
    EXPECT_EQ(2, layout.LineCount());
    ASSERT_EQ(4u, layout.Quads().size());
    const Font::Glyph& e = font.Find(U'\u00E9');
    EXPECT_FLOAT_EQ(e.u0, layout.Quads()[0].u0);
    const Font::Glyph& question = font.Find(U'?');
    for (size_t i = 1; i < 4; ++i) EXPECT_FLOAT_EQ(question.u0, layout.Quads()[i].u0) << i;
}

}  // namespace
}  // namespace tidepool::render_gl
