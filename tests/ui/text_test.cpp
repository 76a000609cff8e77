/*
 * Checks text from font metrics to the quads that are drawn. The first tests measure and lay out
 * strings directly and compare pens, baselines and line counts with sums of advances, kerning and
 * line heights. The later ones put a label on a canvas and build a draw list, where font size
 * times canvas scale selects the atlas and each visible glyph becomes a quad. Broken font files
 * are covered in between: loading them still gives a usable font and reports one problem.
 */
#include <cmath>

#include "ui_fixture.h"

#include "engine/core/log.h"
#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"

namespace hideout::test {
namespace {

class UiText : public UiTest {
protected:
    std::shared_ptr<Font> Shipped() { return Font::Load(W().ContentPath("fonts/DejaVuSans.ttf")); }
};

TEST_F(UiText, TheShippedFontLoadsAndMeasuresTextFromItsMetrics) {
    auto font = Shipped();
    ASSERT_FALSE(font->IsBuiltIn());
    EXPECT_GT(font->Advance('W', 40), font->Advance('i', 40));
    EXPECT_NEAR(font->Advance('W', 80), 2 * font->Advance('W', 40), 1e-3f) << "metrics scale with the size";
    // Width is the sum of the advances plus the kerning between neighbours, and height is one
    // ascent plus one descent, with no line gap added.
    const float expected = font->Advance('H', 40) + font->Advance('i', 40) + font->Kerning('H', 'i', 40);
    const vec2 size = MeasureText(*font, "Hi", 40);
    EXPECT_NEAR(size.x, expected, 1e-3f);
    EXPECT_NEAR(size.y, font->Ascent(40) + font->Descent(40), 1e-3f);
    // Spacing stretches only the step between baselines, so the second line adds 1.5 line heights
    // and the first keeps its plain height.
    const vec2 two = MeasureText(*font, "Hi\nHi", 40, 1.5f);
    EXPECT_NEAR(two.y - size.y, font->LineHeight(40) * 1.5f, 1e-3f) << "line spacing";
}

// Kerning moves the second glyph of a pair ("Ta": the a tucks under the T), not the one after it.
TEST_F(UiText, KerningPlacesTheSecondGlyphOfEachPair) {
    auto font = Shipped();
    const float kTa = font->Kerning('T', 'a', 40), kap = font->Kerning('a', 'p', 40);
    ASSERT_LT(kTa, 0.0f) << "the shipped font kerns T and a";
    TextSettings st;
    st.fontSize = 40;
    TextLayoutResult r;
    LayoutText(*font, "Tap", st, r);
    ASSERT_EQ(r.glyphs.size(), 3u);
    // The pair's kerning is negative, so the second pen lies left of where T's advance alone would
    // put it.
    const float a = font->Advance('T', 40) + kTa;
    EXPECT_NEAR(r.glyphs[1].pen.x, a, 1e-3f);
    EXPECT_NEAR(r.glyphs[2].pen.x, a + font->Advance('a', 40) + kap, 1e-3f);
    // The total ends with p's full advance, which has no following glyph to kern against.
    EXPECT_NEAR(MeasureText(*font, "Tap", 40).x, a + font->Advance('a', 40) + kap + font->Advance('p', 40), 1e-3f);
}

TEST_F(UiText, WrappingBreaksAtSpacesThenInsideWordsTooLongForTheBox) {
    // Both fonts go through the same steps, so the wrapping rules cannot lean on the metrics of
    // one of them.
    for (auto font : {Shipped(), Font::BuiltIn()}) {
        const float word = std::max(MeasureText(*font, "Hello", 40).x, MeasureText(*font, "world", 40).x);
        TextSettings st;
        st.fontSize = 40;
        // The box takes the wider word plus one pixel, so one word fits and two do not. A height
        // of zero sets no limit: both lines are kept below, although truncation is in force.
        st.extents = {word + 1.0f, 0.0f};
        TextLayoutResult r;
        LayoutText(*font, "Hello world", st, r);
        ASSERT_EQ(r.lines.size(), 2u) << font->Path();
        // The space at the break belongs to neither line's count, and glyph 5 is therefore the w
        // of the second word.
        EXPECT_EQ(r.lines[0].glyphCount, 5);
        EXPECT_EQ(r.lines[1].glyphCount, 5);
        EXPECT_NEAR(r.glyphs[5].pen.x, 0.0f, 1e-4f) << "the second line starts at the left edge";
        EXPECT_NEAR(r.lines[1].baseline - r.lines[0].baseline, font->LineHeight(40), 1e-3f);
        EXPECT_LE(r.size.x, st.extents.x);

        LayoutText(*font, "HelloHelloHello", st, r);
        ASSERT_GE(r.lines.size(), 3u) << "a long word breaks between characters";
        // With no space to break at, the 15 letters are split wherever the next one would pass the
        // box's edge.
        for (const TextLine& l : r.lines) EXPECT_LE(l.width, st.extents.x);

        st.horizontalOverflow = HorizontalWrapMode::Overflow;
        // The first line is wider than the box and still stays whole; the second line comes from
        // the newline.
        LayoutText(*font, "Hello world\nagain", st, r);
        EXPECT_EQ(r.lines.size(), 2u) << "overflow keeps lines whole; newlines still break";

        // Vertical truncation keeps only whole lines that fit.
        st.horizontalOverflow = HorizontalWrapMode::Wrap;
        // One line fits with a pixel to spare, while a second needs a further line height, so it
        // is dropped together with its five glyphs.
        st.extents.y = font->Ascent(40) + font->Descent(40) + 1.0f;
        LayoutText(*font, "Hello world", st, r);
        EXPECT_EQ(r.lines.size(), 1u);
        EXPECT_EQ(r.glyphs.size(), 5u);
        st.verticalOverflow = VerticalWrapMode::Overflow;
        LayoutText(*font, "Hello world", st, r);
        EXPECT_EQ(r.lines.size(), 2u);
    }
}

TEST_F(UiText, NineWayAlignmentPlacesTheBlockInTheBox) {
    auto font = Shipped();
    const vec2 box{600, 300};
    const vec2 size = MeasureText(*font, "Time", 50);
    for (int a = 0; a < 9; ++a) {
        TextSettings st;
        st.fontSize = 50;
        st.alignment = TextAnchor(a);
        st.extents = box;
        TextLayoutResult r;
        LayoutText(*font, "Time", st, r);
        ASSERT_EQ(r.lines.size(), 1u);
        // The alignment values run row by row from the top-left: 5 is column 2, row 1, the middle
        // of the right side. Column and row take 0, half or all of the free space, so column 2
        // starts at 600 minus the text's width.
        const int col = a % 3, row = a / 3;
        const float left = col * (box.x - size.x) * 0.5f;
        const float top = row * (box.y - size.y) * 0.5f;
        EXPECT_NEAR(r.glyphs[0].pen.x, left, 1e-3f) << "alignment " << a;
        EXPECT_NEAR(r.lines[0].baseline, top + font->Ascent(50), 1e-3f) << "alignment " << a;
    }
}

TEST_F(UiText, AMissingFontFileIsReportedAndTheBuiltInFontTakesOver) {
    // This file exists but cannot be parsed, a different failure from the missing path tried
    // beside it.
    const std::string garbage = dataDir_.File("broken.ttf");
    FILE* f = std::fopen(garbage.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("this is not a font", f);
    std::fclose(f);
    for (const std::string& path : {W().ContentPath("fonts/NoSuchFont.ttf"), garbage}) {
        // The count is taken afresh for each path, so a silent failure and a repeated report both
        // break the check below.
        const int before = Log::ProblemCount();
        EXPECT_TRUE(Font::Load(path)->IsBuiltIn()) << path;
        EXPECT_EQ(Log::ProblemCount(), before + 1) << "one clear log line for " << path;
    }
    int before = Log::ProblemCount();
    auto withBold = Font::Load(W().ContentPath("fonts/DejaVuSans.ttf"), dataDir_.File("missing-bold.ttf"));
    EXPECT_FALSE(withBold->IsBuiltIn()) << "a missing bold face only costs the bold";
    EXPECT_EQ(Log::ProblemCount(), before + 1);
    // Bold still differs from regular without its own file: the regular face's advance is widened
    // and its glyphs are filled.
    EXPECT_GT(withBold->Advance('H', 40, true), withBold->Advance('H', 40)) << "emboldened from the regular face";
    EXPECT_FALSE(withBold->GetGlyph('H', 30, true).empty);

    auto font = Font::Load(W().ContentPath("fonts/NoSuchFont.ttf"));
    ASSERT_TRUE(font->IsBuiltIn());
    EXPECT_GT(MeasureText(*font, "LEVEL 3", 40).x, 0.0f);
    const Glyph& g = font->GetGlyph('A', 32);
    ASSERT_FALSE(g.empty);
    EXPECT_GT(g.size.y, 15.0f) << "drawn at the asked pixel size";
    const Texture& atlas = *font->Atlas(32).texture;
    int covered = 0;
    // The glyph's uv is a fraction of the atlas, so multiplying by the atlas size gives its first
    // texel; the loop then counts the solid texels within the glyph's own rectangle.
    for (int y = 0; y < int(g.size.y); ++y)
        for (int x = 0; x < int(g.size.x); ++x)
            if (atlas.GetPixel(int(g.uv.x * atlas.Width()) + x, int(g.uv.y * atlas.Height()) + y).a > 0.5f) ++covered;
    EXPECT_GT(covered, 20);

    // A text label with a broken default font still draws, with the built-in glyphs.
    Ui().SetDefaultFont(Font::Load("/nonexistent/dir/font.ttf"));
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("label", canvas, {0, 0}, {600, 100});
    // The label gets no font of its own and so uses the default set above; its four characters
    // must give four quads.
    rt->GetGameObject()->AddComponent<Text>()->text = "0:09";
    Draw2DList list;
    Ui().BuildDrawList(W(), list);
    EXPECT_EQ(list.Quads().size(), 4u);
}

TEST_F(UiText, LabelsRasteriseAtTheirOnScreenSizeAndSnapToPixels) {
    auto font = Shipped();
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("label", canvas, {0, 0}, {800, 200});
    Text* text = rt->GetGameObject()->AddComponent<Text>();
    text->font = font;
    text->text = "Hg";
    text->fontSize = 60;
    text->alignment = TextAnchor::MiddleCenter;
    for (int scale : {1, 2}) {  // the window at half and at full reference size
        SetScreen(540 * scale, 960 * scale);
        // Font size 60 times canvas scale 0.5 is 30 pixels in the small window and 60 in the large
        // one, so each pass needs its own atlas.
        const int pixelSize = 30 * scale;
        Draw2DList list;
        Ui().BuildDrawList(W(), list);
        ASSERT_EQ(list.Quads().size(), 2u);
        const Quad2D& h = list.Quads()[0];
        EXPECT_EQ(h.color, Color(1.0f));
        EXPECT_EQ(h.texture.texture, font->Atlas(pixelSize).texture);
        const Glyph& g = font->GetGlyph('H', pixelSize);
        // Corner 0 is the top-left and corner 2 the one opposite. A quad as tall as its glyph in
        // texels, placed on whole pixels, shows the atlas without resampling.
        EXPECT_NEAR(h.corners[2].y - h.corners[0].y, g.size.y, 1e-3f) << "one atlas texel per pixel";
        EXPECT_NEAR(h.corners[0].x, std::round(h.corners[0].x), 1e-4f);
        EXPECT_NEAR(h.corners[0].y, std::round(h.corners[0].y), 1e-4f);
        const ScreenRect box = rt->GetScreenRect();
        EXPECT_GT(h.corners[0].x, box.min.x);
        EXPECT_LT(list.Quads()[1].corners[1].x, box.max.x);
    }
    // One atlas for each size drawn, 30 and 60; measuring and layout must not add others.
    EXPECT_EQ(font->AtlasCount(), 2u);
}

// An outlined label: under the text, eight copies in the outline colour shifted by the width to
// each side, all of them before the text itself.
TEST_F(UiText, AnOutlineDrawsEightShiftedCopiesUnderTheText) {
    SetScreen(540, 960);  // half the reference size: 1 canvas unit = 0.5 pixel
    Canvas* canvas = MakeCanvas();
    Text* text = MakeRect("label", canvas, {0, 0}, {800, 200})->GetGameObject()->AddComponent<Text>();
    text->font = Shipped();
    text->text = "Hi";
    text->fontSize = 60;
    const Color navy(0.1f, 0.15f, 0.4f, 1.0f);
    text->outlineColor = navy;
    text->outlineWidth = 6.0f;
    Draw2DList list;
    Ui().BuildDrawList(W(), list);
    const auto& quads = list.Quads();
    // Two glyphs in nine layers: eight outline copies at indices 0 to 15, then the text at 16 and
    // 17.
    ASSERT_EQ(quads.size(), 2u * 9u);
    const Quad2D& h = quads[16];  // the text itself comes last, its two glyphs
    EXPECT_EQ(h.color, Color(1.0f));
    EXPECT_EQ(quads[17].color, Color(1.0f));
    std::vector<vec2> shifts;
    // Stepping by two picks the H of each copy, so its distance from the final H is that copy's
    // shift.
    for (size_t i = 0; i < 16; i += 2) {
        EXPECT_EQ(quads[i].color, navy) << i;
        shifts.push_back(quads[i].corners[0] - h.corners[0]);
    }
    for (vec2 d : shifts) {
        // The larger axis is compared because a diagonal copy moves on both, for example (3, 3)
        // against (3, 0) for a side; the half pixel leaves room for snapping to whole pixels.
        EXPECT_LE(std::max(std::abs(d.x), std::abs(d.y)), 3.0f + 0.5f) << "6 units are 3 pixels here";
        EXPECT_GE(std::max(std::abs(d.x), std::abs(d.y)), 3.0f - 0.5f);
    }
    // Every side has its copy: the shifts are eight different ones.
    for (size_t i = 0; i < shifts.size(); ++i)
        for (size_t j = i + 1; j < shifts.size(); ++j) EXPECT_GT(glm::length(shifts[i] - shifts[j]), 1.0f);

    // The outline colour stays set, so the width alone must switch the copies off.
    text->outlineWidth = 0.0f;
    Draw2DList plain;
    Ui().BuildDrawList(W(), plain);
    EXPECT_EQ(plain.Quads().size(), 2u) << "no outline without a width";
}

}  // namespace
}  // namespace hideout::test
