// Layouts and label quads are reused while nothing that makes them changes: every such change must
// give exactly what a fresh control with the new values gives, and a still mouse must still press.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "ui_fixture.h"

namespace hideout::test {
namespace {

using UiDrawCache = UiTest;

// Compares bytes instead of using ==, so a reused value must match a recomputed one to the last
// bit; even 0.0 against -0.0 counts as a difference.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The ASSERT leaves only this helper when the counts differ, which keeps the loop from indexing
// past the shorter list; the calling test goes on. Textures are compared by pointer, so equal
// pixels in another texture object would not pass.
void ExpectSameQuads(const Draw2DList& got, const Draw2DList& want) {
    ASSERT_EQ(got.Quads().size(), want.Quads().size());
    for (size_t i = 0; i < got.Quads().size(); ++i) {
        const Quad2D &a = got.Quads()[i], &b = want.Quads()[i];
        EXPECT_TRUE(SameBits(a.corners, b.corners)) << "quad " << i;
        EXPECT_TRUE(SameBits(a.uv, b.uv)) << "quad " << i;
        EXPECT_TRUE(SameBits(a.color, b.color)) << "quad " << i;
        EXPECT_TRUE(SameBits(a.clip, b.clip)) << "quad " << i;
        EXPECT_EQ(a.texture.texture, b.texture.texture) << "quad " << i;
    }
}

// What places a rect, applied to a laid-out rect and to a fresh twin.
struct Placement {
    vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, position{20, -30}, size{200, 80};
    vec3 scale{1.0f};
    float degrees = 0.0f;
    vec2 parentSize{600, 400};
};

// Writes every field, changed or not, so a rect's second layout differs from its first only in
// what the change function touched, and the twin gets identical input.
void Apply(const Placement& p, RectTransform* parent, RectTransform* rt) {
    parent->sizeDelta = p.parentSize;
    rt->anchorMin = p.anchorMin;
    rt->anchorMax = p.anchorMax;
    rt->pivot = p.pivot;
    rt->anchoredPosition = p.position;
    rt->sizeDelta = p.size;
    rt->GetTransform().SetLocalScale(p.scale);
    rt->GetTransform().SetLocalEulerAngles(vec3(0, 0, p.degrees));
}

TEST_F(UiDrawCache, ALaidOutRectFollowsEveryChangeOfWhatPlacesIt) {
    SetScreen(540, 960);
    Canvas* canvas = MakeCanvas();
    const std::pair<const char*, std::function<void(Placement&)>> changes[] = {
        {"anchored position", [](Placement& p) { p.position.x += 0.5f; }},
        {"size", [](Placement& p) { p.size.y = 81; }},
        {"anchors", [](Placement& p) { p.anchorMin = {0.1f, 0.2f}, p.anchorMax = {0.9f, 0.6f}; }},
        {"pivot", [](Placement& p) { p.pivot = {0, 1}; }},
        {"scale", [](Placement& p) { p.scale = {1.5f, 0.5f, 1}; }},
        {"rotation", [](Placement& p) { p.degrees = 30.0f; }},
        {"parent's size", [](Placement& p) { p.parentSize = {300, 500}; }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        Placement p;
        RectTransform* parent = MakeRect("parent", canvas, {0, 0}, p.parentSize);
        RectTransform* rt = CreateUiObject(W(), "rect", parent);
        // The first layout has to be asked for before the change; otherwise nothing would have
        // been computed that could be wrongly reused.
        Apply(p, parent, rt);
        (void)rt->GetScreenRect();
        change(p);
        Apply(p, parent, rt);
        // The twin is created after the change and asked for its rect once, so its answer cannot
        // come from the old values.
        RectTransform* twinParent = MakeRect("twin parent", canvas, {0, 0}, p.parentSize);
        RectTransform* twin = CreateUiObject(W(), "twin", twinParent);
        Apply(p, twinParent, twin);
        const ScreenRect got = rt->GetScreenRect(), want = twin->GetScreenRect();
        EXPECT_TRUE(SameBits(got.corners, want.corners));
        W().Destroy(parent->GetGameObject());
        W().Destroy(twinParent->GetGameObject());
        StepFrames(1);
    }
    // The window size reaches every rect through its canvas.
    Placement p;
    RectTransform* parent = MakeRect("parent", canvas, {0, 0}, p.parentSize);
    RectTransform* rt = CreateUiObject(W(), "rect", parent);
    Apply(p, parent, rt);
    // At 540 x 960 a canvas unit is half a pixel, so the 200 unit width is 100 pixels here and 200
    // after the resize. No property of the rect or its parent is written in between.
    const ScreenRect before = rt->GetScreenRect();
    SetScreen(1080, 1920);
    const ScreenRect after = rt->GetScreenRect();
    EXPECT_NEAR(after.Size().x, before.Size().x * 2.0f, 1e-3f);
}

// A label's quads against a fresh label's after each change; the fresh one is on a canvas of its
// own, drawn alone.
TEST_F(UiDrawCache, ALabelsQuadsFollowItsTextLookAndPlaceAndTheAtlasGrowing) {
    SetScreen(540, 960);
    struct Label {
        Canvas* canvas;
        CanvasGroup* group;
        RectTransform* rt;
        Text* text;
    };
    // The group sits on the label's parent, so the alpha row changes something above the label and
    // not the label itself.
    auto make = [this](const std::string& name) {
        Label l;
        l.canvas = MakeCanvas(0, name);
        RectTransform* holder = MakeRect("holder", l.canvas, {0, 0}, {900, 600});
        l.group = holder->GetGameObject()->AddComponent<CanvasGroup>();
        l.rt = MakeRect("label", holder, {0, 100}, {800, 200});
        l.text = l.rt->GetGameObject()->AddComponent<Text>();
        l.text->text = "Hide";
        l.text->fontSize = 60;
        return l;
    };
    auto draw = [this] {
        Draw2DList list;
        Ui().BuildDrawList(W(), list);  // the enabled canvases
        return list;
    };
    // Copies all six properties the table can change, because the changes pile up on the cached
    // label: in the last row it still has the new text, colour, size, alignment and alpha.
    auto same = [](Label& a, Label& b) {
        b.text->text = a.text->text;
        b.text->fontSize = a.text->fontSize;
        b.text->color = a.text->color;
        b.text->alignment = a.text->alignment;
        b.group->alpha = a.group->alpha;
        b.rt->anchoredPosition = a.rt->anchoredPosition;
    };
    Label label = make("cached");
    Label fresh = make("fresh");
    // Just one of the two canvases is enabled at each draw, or the list would hold both labels'
    // quads. The draw that follows gives the cached label quads to reuse before the first change.
    fresh.canvas->SetEnabled(false);
    (void)draw();
    const std::pair<const char*, std::function<void(Label&)>> changes[] = {
        {"text", [](Label& l) { l.text->text = "Seek"; }},
        {"colour", [](Label& l) { l.text->color = Color(1, 0, 0, 1); }},
        {"font size", [](Label& l) { l.text->fontSize = 44; }},
        {"alignment", [](Label& l) { l.text->alignment = TextAnchor::LowerRight; }},
        {"group alpha", [](Label& l) { l.group->alpha = 0.5f; }},
        {"position", [](Label& l) { l.rt->anchoredPosition.y = 37.5f; }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change(label);
        const Draw2DList got = draw();
        same(label, fresh);
        label.canvas->SetEnabled(false);
        fresh.canvas->SetEnabled(true);
        ExpectSameQuads(got, draw());
        fresh.canvas->SetEnabled(false);
        label.canvas->SetEnabled(true);
    }
    // Another label at the same size fills the atlas until it grows taller, which moves every
    // glyph's texture coordinates: the cached quads must follow from the next frame on.
    RectTransform* other = MakeRect("many glyphs", label.canvas, {0, -300}, {1000, 400});
    Text* many = other->GetGameObject()->AddComponent<Text>();
    // Both texts use 60 units, which is 30 pixels at this canvas's scale of 0.5, so they draw from
    // one atlas.
    label.text->fontSize = many->fontSize = 60;
    same(label, fresh);
    (void)draw();
    for (char c = '!'; c <= '~'; ++c) many->text += c;
    const Texture* atlas = label.text->GetFont().Atlas(int(std::lround(60 * label.canvas->ScaleFactor()))).texture.get();
    const int height = atlas->Height();
    (void)draw();
    ASSERT_GT(atlas->Height(), height) << "the atlas grew";
    // Hidden again so that the list holds the label's quads alone, as the fresh canvas's list
    // does.
    other->GetGameObject()->SetActive(false);
    const Draw2DList got = draw();
    ASSERT_FALSE(got.Quads().empty());
    EXPECT_EQ(got.Quads().front().texture.texture.get(), atlas);
    label.canvas->SetEnabled(false);
    fresh.canvas->SetEnabled(true);
    ExpectSameQuads(got, draw());
}

// The pointer is already at the canvas centre (270, 480) when the button is made there, and the
// press repeats the same coordinates. A hit result kept from the empty screen because the mouse
// had not moved would lose the click.
TEST_F(UiDrawCache, AStillMousePressesAButtonThatAppearedUnderIt) {
    SetScreen(540, 960);
    Canvas* canvas = MakeCanvas();
    MoveTo({270, 480});
    StepFrames(3);
    int clicks = 0;
    MakeButton("late", canvas, {0, 0}, {300, 300}, &clicks);
    StepFrames(2);
    W().input.SetPointer({270, 480}, true);
    StepFrames(1);
    Release();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace hideout::test
