#include "engine/ui/font.h"

#include "engine/render/draw2d.h"
#include "ui_fixture.h"

namespace hideout::test {
namespace {

class FontCache : public UiTest {};

// A label drawn through many window sizes (a phone rotated, a desktop window dragged) needs one
// atlas per size; the sizes no longer drawn must not stay for the whole run.
TEST_F(FontCache, AtlasesOfSizesNoLongerDrawnAreDroppedAndHeldOnesKept) {
    auto font = Font::Load(W().ContentPath("fonts/DejaVuSans.ttf"));
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("label", canvas, {0, 0}, {800, 200});
    Text* text = rt->GetGameObject()->AddComponent<Text>();
    text->font = font;
    text->text = "Hg 0:09";
    text->fontSize = 60;  // 30 atlas pixels in a 540x960 window (canvas scale 0.5)

    // A 3D label's material holds its atlas between frames; it must keep it.
    const TextureRef held = font->Atlas(17);
    Draw2DList list;
    int lastPixelSize = 0;
    for (int step = 0; step < 10; ++step) {
        const float scale = 1.0f + 0.1f * float(step);
        SetScreen(int(540 * scale), int(960 * scale));
        for (int frame = 0; frame < 700; ++frame) {
            list.Clear();
            Ui().BuildDrawList(W(), list);
            StepFrames(1);
        }
        ASSERT_FALSE(list.Quads().empty());
        lastPixelSize = int(std::lround(30 * scale));  // font size x canvas scale (0.5 x scale)
        EXPECT_EQ(list.Quads()[0].texture.texture, font->Atlas(lastPixelSize).texture);
    }
    // Ten sizes were drawn, 700 frames each; only the held one, the last size and the one before
    // it (drawn a frame before the last was built) remain.
    EXPECT_LE(font->AtlasCount(), 3u);
    EXPECT_GE(font->AtlasCount(), 2u);
    EXPECT_EQ(font->Atlas(17).texture, held.texture);

    // A dropped size comes back, rasterised again, when it is drawn again.
    SetScreen(540, 960);
    list.Clear();
    Ui().BuildDrawList(W(), list);
    ASSERT_FALSE(list.Quads().empty());
    EXPECT_EQ(list.Quads()[0].texture.texture, font->Atlas(30).texture);
    EXPECT_FALSE(font->GetGlyph('H', 30).empty);
}

}  // namespace
}  // namespace hideout::test
