// UI drawn through the renderer on the software GL driver: pixels where they matter.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "support/gl_test_world.h"

namespace hideout {
namespace {

class UiGl : public test::GlTestWorld {
protected:
    UiGl() : GlTestWorld(kW, kH) {}
    void SetUp() override {
        GlTestWorld::SetUp();
        if (IsSkipped()) return;
        AddCamera("Camera", vec3(0.0f), Color(0, 0, 1, 1), false);
        canvas_ = CreateCanvas(*world_, "Canvas");
    }
    // Glyph and blend edges are a little softer than scene pixels.
    static void ExpectColor(const Texture& t, int x, int y, Color want, float tol = 0.03f) {
        GlTestWorld::ExpectColor(t, x, y, want, tol);
    }

    // 108 x 192 pixels: one pixel per ten canvas units.
    static constexpr int kW = 108, kH = 192;
    Canvas* canvas_ = nullptr;
};

TEST_F(UiGl, AColouredImageIsDrawnOverTheSceneAtItsRectangle) {
    RectTransform* rt = CreateUiObject(*world_, "Red", canvas_);
    rt->SetAnchored({0, 1}, {100, -100}, {400, 300});  // pixels x 10..50, y 10..40
    rt->GetGameObject()->AddComponent<Image>()->color = Color(1, 0, 0, 1);
    const Texture t = Frame();
    ASSERT_EQ(t.Width(), kW);
    ExpectColor(t, 30, 25, Color(1, 0, 0, 1));
    ExpectColor(t, 5, 25, Color(0, 0, 1, 1));
    ExpectColor(t, 55, 25, Color(0, 0, 1, 1));
    ExpectColor(t, 30, 45, Color(0, 0, 1, 1));

    // Half transparent through a group: red over blue blends.
    rt->GetGameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    const Texture half = Frame();
    ExpectColor(half, 30, 25, Color(0.5f, 0, 0.5f, 1), 0.06f);
}

TEST_F(UiGl, TextLabelsLeaveGlyphPixelsInTheirColour) {
    RectTransform* rt = CreateUiObject(*world_, "Label", canvas_);
    rt->StretchToParent();
    Text* text = rt->GetGameObject()->AddComponent<Text>();
    text->text = "HH";
    text->fontSize = 400;  // 40 pixels
    text->color = Color(1, 1, 0, 1);
    text->alignment = TextAnchor::MiddleCenter;
    const Texture t = Frame();
    ASSERT_EQ(t.Width(), kW);
    int yellow = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Color c = t.GetPixel(x, y);
            if (c.r > 0.9f && c.g > 0.9f && c.b < 0.1f) ++yellow;
        }
    EXPECT_GT(yellow, 100) << "glyph strokes are drawn";
    EXPECT_LT(yellow, kW * kH / 4) << "and only the strokes";
    ExpectColor(t, 2, 2, Color(0, 0, 1, 1));
}

}  // namespace
}  // namespace hideout
