/*
 * Checks the arithmetic that takes UI rectangles from canvas units to window pixels. A canvas
 * derives one scale factor from the window size, and a rectangle's anchors, pivot, offset and
 * size, together with its parents' scale and rotation, then give its corners on screen. Each test
 * sets a window size, builds a small hierarchy and compares screen rectangles with values worked
 * out by hand. Canvas y points up and window y down, so offsets change sign vertically. Two tests
 * also go the other way, from a window pixel back to a rectangle.
 */
#include <cmath>

#include "ui_fixture.h"

namespace hideout::test {
namespace {

// The tolerance is a hundredth of a unit or pixel, enough for float rounding at these sizes but
// not for a misplaced edge.
void ExpectNear(vec2 actual, vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

using UiLayout = UiTest;

TEST_F(UiLayout, CanvasScalesTheReferenceResolutionToTheWindowMatchingHalfWayByDefault) {
    struct Case {
        int w, h;
        float scale;
    };
    // match 0.5: the geometric mean of the width and height ratios
    const Case cases[] = {{1080, 1920, 1.0f},
                          {540, 960, 0.5f},
                          {1080, 1080, std::sqrt(1.0f * 1080.0f / 1920.0f)},
                          {1920, 1080, 1.0f},
                          {720, 1920, std::sqrt((720.0f / 1080.0f) * 1.0f)}};
    Canvas* canvas = MakeCanvas();
    for (const Case& c : cases) {
        SetScreen(c.w, c.h);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h;
        // A 1080x1080 window has ratios 1 and 0.5625, so the scale is 0.75 and the canvas measures
        // 1440x1440 units.
        ExpectNear(canvas->Size(), vec2(c.w, c.h) / c.scale, "canvas size");
        const ScreenRect whole = canvas->Rect()->GetScreenRect();
        ExpectNear(whole.min, vec2(0.0f), "canvas covers the window");
        ExpectNear(whole.max, vec2(c.w, c.h), "canvas covers the window");
    }
    // At 0 only the width counts, 540 / 1080 = 0.5; at 1 only the height, 1920 / 1920 = 1. The
    // second change is read back without another SetScreen, so the factor must follow the field
    // itself.
    canvas->matchWidthOrHeight = 0.0f;
    SetScreen(540, 1920);
    EXPECT_NEAR(canvas->ScaleFactor(), 0.5f, 1e-5f) << "match width";
    canvas->matchWidthOrHeight = 1.0f;
    EXPECT_NEAR(canvas->ScaleFactor(), 1.0f, 1e-5f) << "match height";
}

TEST_F(UiLayout, AnchoredRectanglesLandWhereTheirAnchorsPivotAndOffsetsSayAtEveryWindowSize) {
    Canvas* canvas = MakeCanvas();
    RectTransform* centred = MakeRect("centred", canvas, {100, 200}, {200, 100});
    RectTransform* topRight = CreateUiObject(W(), "topRight", canvas);
    // The first argument serves as both anchor and pivot, so the offset is the distance between
    // the two top-right corners.
    topRight->SetAnchored({1, 1}, {-20, -20}, {200, 100});
    RectTransform* margins = CreateUiObject(W(), "margins", canvas);
    margins->StretchToParent();
    margins->sizeDelta = {-100, -200};  // 50 / 100 canvas units of margin on each side
    RectTransform* bottomStrip = CreateUiObject(W(), "bottomStrip", canvas);
    bottomStrip->anchorMin = {0, 0};
    bottomStrip->anchorMax = {1, 0};
    bottomStrip->pivot = {0.5f, 0};
    bottomStrip->sizeDelta = {0, 150};
    bottomStrip->anchoredPosition = {0, 30};

    // The sizes mix the reference shape, a square, a landscape window and an odd one whose scale
    // is not a round number.
    const int sizes[][2] = {{540, 960}, {1080, 1920}, {1080, 1080}, {1600, 900}, {333, 777}};
    for (auto& sz : sizes) {
        SetScreen(sz[0], sz[1]);
        const float s = canvas->ScaleFactor();
        const vec2 win(sz[0], sz[1]), mid = win * 0.5f;
        const std::string at = std::to_string(sz[0]) + "x" + std::to_string(sz[1]);

        ScreenRect r = centred->GetScreenRect();
        // At 540x960 the scale is 0.5, so the centre is (270 + 50, 480 - 100) = (320, 380).
        ExpectNear(r.Center(), mid + vec2(100, -200) * s, "centred " + at);  // canvas y up, window y down
        ExpectNear(r.Size(), vec2(200, 100) * s, "centred size " + at);

        r = topRight->GetScreenRect();
        // At 540x960 this rectangle spans x 430 to 530 and y 10 to 60.
        ExpectNear(r.max, vec2(win.x - 20 * s, 100 * s + 20 * s), "top-right corner " + at);
        ExpectNear(r.min, vec2(win.x - 220 * s, 20 * s), "top-right " + at);

        r = margins->GetScreenRect();
        ExpectNear(r.min, vec2(50, 100) * s, "margins " + at);
        ExpectNear(r.max, win - vec2(50, 100) * s, "margins " + at);

        r = bottomStrip->GetScreenRect();
        // The pivot is on the strip's lower edge, 30 units above the window's bottom, and the
        // strip is 150 high, so its top is at 180 units. At 540x960 that is y 870 to 945.
        ExpectNear(r.min, vec2(0, win.y - 180 * s), "strip " + at);
        ExpectNear(r.max, vec2(win.x, win.y - 30 * s), "strip " + at);
        ExpectNear(bottomStrip->Size(), vec2(win.x / s, 150), "strip size in canvas units " + at);
    }
}

TEST_F(UiLayout, ChildrenFollowTheirParentsScaleAndRotationAboutTheScreenNormal) {
    SetScreen(1080, 1920);  // one pixel per canvas unit
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = MakeRect("parent", canvas, {0, 0}, {400, 400});
    RectTransform* child = CreateUiObject(W(), "child", parent);
    child->SetAnchored({0, 1}, {0, 0}, {100, 50});  // hangs from the parent's top-left corner
    const vec2 mid(540, 960);

    ExpectNear(child->GetScreenRect().min, mid + vec2(-200, -200), "unscaled");

    parent->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    ScreenRect r = child->GetScreenRect();
    // Scaling works about the parent's central pivot, so the corner moves halfway towards the
    // middle and the child shrinks with it.
    ExpectNear(r.min, mid + vec2(-100, -100), "scaled parent");
    ExpectNear(r.Size(), vec2(50, 25), "scaled parent");

    // +90 degrees turns counter-clockwise on screen: the parent's top-left corner goes to its
    // bottom-left, and the child's top edge now runs downwards.
    parent->GetTransform().SetLocalScale({1, 1, 1});
    parent->GetTransform().SetLocalEulerAngles({0, 0, 90});
    r = child->GetScreenRect();
    // Corners are numbered from the rectangle's own top-left and turn with it. The child now fills
    // x -200 to -150 and y 100 to 200 around the middle.
    ExpectNear(r.corners[0], mid + vec2(-200, 200), "rotated top-left");
    ExpectNear(r.corners[1], mid + vec2(-200, 100), "rotated top-right");
    ExpectNear(r.corners[3], mid + vec2(-150, 200), "rotated bottom-left");
    EXPECT_TRUE(r.Contains(mid + vec2(-180, 150)));
    EXPECT_FALSE(r.Contains(mid + vec2(-100, 150)));

    vec2 local;
    ASSERT_TRUE(child->ScreenPointToLocal(r.corners[2], local));
    // Local points are measured from the child's pivot with y up and the rotation undone, hence
    // the negative y for a bottom corner.
    ExpectNear(local, vec2(100, -50), "inverse map of the bottom-right corner (pivot at the top-left)");
}

TEST_F(UiLayout, SetScreenPositionPutsThePivotOnAWindowPixel) {
    SetScreen(540, 960);
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("panel", canvas, {0, 0}, {600, 600});
    RectTransform* knob = CreateUiObject(W(), "knob", panel);
    knob->SetAnchored({0, 0}, {0, 0}, {50, 50});
    // Moving the pivot to the centre makes the rectangle's centre the point to compare below.
    knob->pivot = {0.5f, 0.5f};
    // The panel covers 300 pixels and its bottom-left is (120, 630), so the target is 160 units
    // right of and 260 above the knob's anchor.
    ASSERT_TRUE(knob->SetScreenPosition({200, 500}));
    ExpectNear(knob->GetScreenRect().Center(), vec2(200, 500), "pivot on the pixel");
}

}  // namespace
}  // namespace hideout::test
