/*
 * Checks the UI's drawing by its geometry rather than by pixels. Each test sets a screen size,
 * lays out rects on a canvas, has BuildDrawList fill a Draw2DList and reads the quads' corners,
 * texture coordinates, colour or clip. Where positions are checked the screen is 1080 x 1920, so
 * that canvas units equal pixels. A list is cleared before it is built into again.
 */
#include <cmath>

#include "ui_fixture.h"

#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask_2d.h"

namespace hideout::test {
namespace {

using UiDraw = UiTest;

// Half the absolute sum of the cross products of neighbouring corners, so winding does not matter
// and a quad with two equal corners counts as a triangle. For 400 x 200 from (0, 0) the terms are
// 0, 80000, 80000 and 0, giving 80000.
float QuadArea(const Quad2D& q) {
    float a = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const vec2 p = q.corners[i], n = q.corners[(i + 1) % 4];
        a += p.x * n.y - n.x * p.y;
    }
    return std::abs(a) * 0.5f;
}

// Overlapping quads are counted twice, so a fill whose pieces overlap shows up as too large an
// area; an empty list gives 0.
float TotalArea(const Draw2DList& list) {
    float a = 0.0f;
    for (const Quad2D& q : list.Quads()) a += QuadArea(q);
    return a;
}

// Linear fills cover exactly their fraction; a radial sweep turns by its fraction of a full turn,
// which covers exactly that fraction of the area at every eighth of a turn (corner to edge middle).
TEST_F(UiDraw, FilledImagesCoverTheirFillAmountOfTheRectangle) {
    SetScreen(1080, 1920);
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("bar", canvas, {0, 0}, {400, 200});
    Image* image = rt->GetGameObject()->AddComponent<Image>();
    image->type = Image::Type::Filled;
    const float full = 400.0f * 200.0f;
    for (auto method : {Image::FillMethod::Horizontal, Image::FillMethod::Vertical, Image::FillMethod::Radial360})
        for (int origin = 0; origin < (method == Image::FillMethod::Radial360 ? 4 : 2); ++origin)
            for (bool clockwise : {true, false})
                for (float fill : {0.0f, 0.1f, 0.125f, 0.25f, 0.4f, 0.5f, 0.625f, 0.8f, 0.875f, 1.0f}) {
                    // Eighths are exact in binary, so the remainder test needs no tolerance: 0.625
                    // gives 5 with remainder 0, while 0.4 leaves about 0.2. Radial fills skip 0.1,
                    // 0.4 and 0.8, where angle and area need not agree.
                    const bool eighth = std::fmod(fill * 8.0f, 1.0f) == 0.0f;
                    if (method == Image::FillMethod::Radial360 && !eighth) continue;
                    image->fillMethod = method;
                    image->fillOrigin = origin;
                    image->fillClockwise = clockwise;
                    image->fillAmount = fill;
                    Draw2DList list;
                    Ui().BuildDrawList(W(), list);
                    EXPECT_NEAR(TotalArea(list), full * fill, full * 1e-4f)
                        << "method " << int(method) << " origin " << origin << " cw " << clockwise << " fill " << fill;
                }
}

TEST_F(UiDraw, FillsGrowFromTheirOrigin) {
    SetScreen(1080, 1920);  // canvas centre at window (540, 960)
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("bar", canvas, {0, 0}, {400, 200});
    Image* image = rt->GetGameObject()->AddComponent<Image>();
    image->type = Image::Type::Filled;
    image->fillAmount = 0.25f;
    Draw2DList list;

    image->fillMethod = Image::FillMethod::Horizontal;
    image->fillOrigin = Image::Right;
    Ui().BuildDrawList(W(), list);
    ASSERT_EQ(list.Quads().size(), 1u);
    // The bar spans x 340 to 740, so its rightmost quarter starts at 640, and at 0.75 of the
    // texture.
    EXPECT_NEAR(list.Quads()[0].corners[0].x, 640.0f, 1e-3f);
    EXPECT_NEAR(list.Quads()[0].uv[0].x, 0.75f, 1e-5f) << "the texture is cropped, not squeezed";

    // A quarter sweep clockwise from the top covers the top-right quadrant.
    list.Clear();
    image->fillMethod = Image::FillMethod::Radial360;
    image->fillOrigin = Image::RadialTop;
    image->fillClockwise = true;
    Ui().BuildDrawList(W(), list);
    ASSERT_FALSE(list.Quads().empty());
    for (const Quad2D& q : list.Quads())
        for (const vec2& c : q.corners) {
            // Top-right means x from 540 up and y no more than 960, since window y grows downward.
            EXPECT_GE(c.x, 540.0f - 1e-3f);
            EXPECT_LE(c.y, 960.0f + 1e-3f);
        }

    // An eighth of a turn from the top, counter-clockwise, ends at the top-left corner.
    list.Clear();
    image->fillAmount = 0.125f;
    image->fillClockwise = false;
    Ui().BuildDrawList(W(), list);
    ASSERT_EQ(list.Quads().size(), 1u);
    const Quad2D& tri = list.Quads()[0];
    // The sweep follows the rectangle's proportions: an eighth ends at the corner (340, 860),
    // while a true 45 degrees from the centre (540, 960) would meet the top edge at x 440.
    EXPECT_NEAR(tri.corners[2].x, 340.0f, 1e-3f);
    EXPECT_NEAR(tri.corners[2].y, 860.0f, 1e-3f);
}

TEST_F(UiDraw, GroupAlphaMultipliesChildrenAndHiddenObjectsDrawNothing) {
    SetScreen(540, 960);
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("panel", canvas, {0, 0}, {500, 500});
    CanvasGroup* outer = panel->GetGameObject()->AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    RectTransform* inner = MakeRect("inner", panel, {0, 0}, {200, 200});
    inner->GetGameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* img = inner->GetGameObject()->AddComponent<Image>();
    img->color = Color(1, 0, 0, 0.8f);
    RectTransform* rawRt = MakeRect("raw", panel, {0, 0}, {100, 100});
    RawImage* raw = rawRt->GetGameObject()->AddComponent<RawImage>();
    raw->texture.texture = std::make_shared<Texture>(4, 4, Color(0, 1, 0, 1));
    raw->uvRect = {0.5f, 0, 0.5f, 1};

    Draw2DList list;
    Ui().BuildDrawList(W(), list);
    ASSERT_EQ(list.Quads().size(), 2u) << "back to front: the image, then the later raw image";
    // Both groups multiply in: 0.8 x 0.5 x 0.5 = 0.2. The raw image hangs under the outer group
    // alone and gets 0.5.
    EXPECT_NEAR(list.Quads()[0].color.a, 0.8f * 0.25f, 1e-5f);
    EXPECT_NEAR(list.Quads()[0].color.r, 1.0f, 1e-5f);
    EXPECT_EQ(list.Quads()[1].texture.texture, raw->texture.texture);
    EXPECT_NEAR(list.Quads()[1].uv[0].x, 0.5f, 1e-5f);
    EXPECT_NEAR(list.Quads()[1].color.a, 0.5f, 1e-5f);

    inner->GetGameObject()->SetActive(false);
    raw->SetEnabled(false);
    list.Clear();
    Ui().BuildDrawList(W(), list);
    EXPECT_TRUE(list.Quads().empty());

    outer->alpha = 0.0f;
    // Enabled again so that the empty list is due to the group's alpha; the inner object is still
    // inactive.
    raw->SetEnabled(true);
    list.Clear();
    Ui().BuildDrawList(W(), list);
    EXPECT_TRUE(list.Quads().empty()) << "a group at alpha 0 draws nothing";
}

TEST_F(UiDraw, CanvasesDrawInSortingOrderAndPreserveAspectFitsTheSprite) {
    SetScreen(1080, 1920);
    // Made first but sorted higher, so drawing in creation order would fail.
    Canvas* top = MakeCanvas(5, "Top");
    Canvas* bottom = MakeCanvas(-1, "Bottom");
    RectTransform* a = MakeRect("a", top, {0, 0}, {400, 200});
    Image* sprite = a->GetGameObject()->AddComponent<Image>();
    sprite->sprite = Sprite::FromTexture(std::make_shared<Texture>(50, 100));
    sprite->preserveAspect = true;
    MakeRect("b", bottom, {0, 0}, {10, 10})->GetGameObject()->AddComponent<Image>()->color = Color(0, 0, 1, 1);
    Draw2DList list;
    Ui().BuildDrawList(W(), list);
    ASSERT_EQ(list.Quads().size(), 2u);
    EXPECT_EQ(list.Quads()[0].color, Color(0, 0, 1, 1)) << "the lower canvas first";
    const Quad2D& q = list.Quads()[1];
    // The width allows a scale of 8 and the height one of 2; the smaller wins and gives 100 x 200.
    EXPECT_NEAR(q.corners[1].x - q.corners[0].x, 100.0f, 1e-3f) << "1:2 sprite fitted into 400 x 200";
    EXPECT_NEAR(q.corners[3].y - q.corners[0].y, 200.0f, 1e-3f);
    sprite->SetNativeSize();
    EXPECT_EQ(a->sizeDelta, vec2(50, 100));
}

TEST_F(UiDraw, AMaskClipsDrawingAndHitsBelowItToItsRectangle) {
    SetScreen(1080, 1920);
    Canvas* canvas = MakeCanvas();
    RectTransform* page = MakeRect("page", canvas, {0, 0}, {400, 400});  // window 340..740, 760..1160
    page->GetGameObject()->AddComponent<RectMask2D>();
    int clicks = 0;
    Button* b = MakeButton("item", page, {300, 0}, {400, 100}, &clicks);  // half of it sticks out right
    Draw2DList list;
    Ui().BuildDrawList(W(), list);
    ASSERT_EQ(list.Quads().size(), 1u);
    EXPECT_EQ(list.Quads()[0].clip, vec4(340, 760, 400, 400));
    // The item spans x 640 to 1040 and the mask ends at 740: x 700 lies in both, x 800 on the item
    // alone.
    Tap({700, 960});
    EXPECT_EQ(clicks, 1);
    Tap({800, 960});  // on the button, outside the mask
    EXPECT_EQ(clicks, 1);

    // Slid fully outside, it is not drawn at all.
    b->GetGameObject()->GetComponent<RectTransform>()->anchoredPosition.x = 900;
    // The button now spans x 1240 to 1640, clear of the page. The mask on its child shares no area
    // with the page's, so the child's image submits no quad, while the button's own clip stays the
    // page's rectangle.
    RectTransform* inner = CreateUiObject(W(), "innerMask", b);
    inner->GetGameObject()->AddComponent<RectMask2D>();
    inner->GetGameObject()->AddComponent<Image>();
    list.Clear();
    Ui().BuildDrawList(W(), list);
    ASSERT_EQ(list.Quads().size(), 1u) << "the button itself still submits (clipped by the renderer)";
    EXPECT_EQ(list.Quads()[0].clip, vec4(340, 760, 400, 400));
}

}  // namespace
}  // namespace hideout::test
