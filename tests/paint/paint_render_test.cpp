// Painting on the software GL driver: a stroke colours the texture under the pointer, and not
// a surface hidden behind it.
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "game/paint/paint_setup.h"
#include "game/paint/painted_subject.h"
#include "game/paint/painter.h"
#include "support/gl_test_world.h"

namespace hideout {
namespace {

class PaintRender : public test::GlTestWorld {
protected:
    PaintRender() : GlTestWorld(kSize, kSize) {}
    void SetUp() override {
        GlTestWorld::SetUp();
        if (IsSkipped()) return;
        camera_ = AddCamera("Main Camera", vec3(0.0f, 0.0f, -4.0f), Color(0.55f, 0.75f, 0.95f, 1.0f));
    }

    GameObject* Panel(const char* name, vec3 position) {
        GameObject* o = world_->CreateObject(name);
        o->SetLayer(9);
        o->GetTransform().SetPosition(position);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = Primitives::Quad(vec2(3.0f));  // faces the camera
        r->SetSharedMaterial(Material::Create("Unlit"));
        return o;
    }

    static Color Texel(const std::shared_ptr<RenderTexture>& rt, float u, float v) {
        return GlTestWorld::Texel(*rt, u, v);
    }

    static constexpr int kSize = 64;
    Camera* camera_ = nullptr;
};

TEST_F(PaintRender, AStrokeColoursTheVisibleSurfaceUnderThePointerOnly) {
    GameObject* front = Panel("Front", vec3(0.0f, 0.0f, 0.0f));
    GameObject* back = Panel("Back", vec3(0.0f, 0.0f, 2.0f));
    AttachPainter(*world_, {front, back}, Color(1.0f, 0.0f, 0.0f, 1.0f), 12.0f);
    for (GameObject* o : {front, back}) o->GetComponent<PaintedSubject>()->textureSize = 64;
    world_->Step(1.0 / 60.0);

    world_->input.SetPointer(vec2(kSize * 0.5f, kSize * 0.5f), true);
    world_->Step(1.0 / 60.0);
    world_->input.SetPointer(vec2(kSize * 0.5f, kSize * 0.5f), false);
    world_->Step(1.0 / 60.0);

    const auto& frontTex = front->GetComponent<PaintedSubject>()->mainTexture;
    const auto& backTex = back->GetComponent<PaintedSubject>()->mainTexture;
    const Color hit = Texel(frontTex, 0.5f, 0.5f);
    EXPECT_GT(hit.r, 0.9f);
    EXPECT_LT(hit.g, 0.2f) << "painted red under the pointer";
    const Color away = Texel(frontTex, 0.1f, 0.9f);
    EXPECT_GT(away.g, 0.9f) << "the rest of the texture keeps its white";
    const Color hidden = Texel(backTex, 0.5f, 0.5f);
    EXPECT_GT(hidden.g, 0.9f) << "the panel behind is not painted through the front one";

    // Without the front panel in the way, the same stroke reaches the back one.
    front->SetActive(false);
    world_->input.SetPointer(vec2(kSize * 0.5f, kSize * 0.5f), true);
    world_->Step(1.0 / 60.0);
    EXPECT_LT(Texel(backTex, 0.5f, 0.5f).g, 0.2f);
}

// A wall on a layer of its own in front of a panel: the painter sees it through its occluders.
TEST_F(PaintRender, AnOccluderLayerHidesThePanelBehindItFromTheBrush) {
    GameObject* wall = Panel("Wall", vec3(0.0f, 0.0f, 0.0f));
    wall->SetLayer(13);
    GameObject* back = Panel("Back", vec3(0.0f, 0.0f, 2.0f));
    for (LayerMask occluders : {LayerMask(1u << 13), LayerMask(0)}) {
        SCOPED_TRACE(occluders ? "the wall's layer an occluder" : "no occluders");
        Painter* painter = AttachPainter(*world_, {back}, Color(1.0f, 0.0f, 0.0f, 1.0f), 12.0f, nullptr, occluders);
        auto* subject = back->GetComponent<PaintedSubject>();
        subject->textureSize = 64;
        world_->Step(1.0 / 60.0);
        world_->input.SetPointer(vec2(kSize * 0.5f, kSize * 0.5f), true);
        world_->Step(1.0 / 60.0);
        world_->input.SetPointer(vec2(kSize * 0.5f, kSize * 0.5f), false);
        world_->Step(1.0 / 60.0);
        const Color seen = Texel(subject->mainTexture, 0.5f, 0.5f);
        if (occluders)
            EXPECT_GT(seen.g, 0.9f) << "no paint through the wall";
        else
            EXPECT_LT(seen.g, 0.2f) << "a painter that is not told of the wall paints through it";
        world_->Destroy(painter->GetGameObject());
        world_->Destroy(subject);
        world_->Step(1.0 / 60.0);
    }
}

// A tall screen, as a phone held upright: the brush must still land under the pointer.
class PaintRenderTall : public test::GlTestWorld {
protected:
    PaintRenderTall() : GlTestWorld(kW, kH) {}
    void SetUp() override {
        GlTestWorld::SetUp();
        if (IsSkipped()) return;
        camera_ = AddCamera("Main Camera", vec3(0.0f, 0.0f, -4.0f), Color(0.0f, 0.0f, 0.0f, 1.0f));
        // A white wall filling the view, shown unlit so its pixels are its texture.
        wall_ = world_->CreateObject("Wall");
        wall_->SetLayer(9);
        auto* r = wall_->AddComponent<MeshRenderer>();
        r->mesh = Primitives::Quad(vec2(6.0f));
        r->SetSharedMaterial(Material::Create("Unlit"));
    }

    void Stroke(vec2 pointer) {
        world_->input.SetPointer(pointer, true);
        world_->Step(1.0 / 60.0);
        world_->input.SetPointer(pointer, false);
        world_->Step(1.0 / 60.0);
    }

    static constexpr int kW = 48, kH = 96;
    Camera* camera_ = nullptr;
    GameObject* wall_ = nullptr;
};

TEST_F(PaintRenderTall, TheBrushLandsUnderThePointerOnANonSquareScreen) {
    AttachPainter(*world_, {wall_}, Color(1.0f, 0.0f, 0.0f, 1.0f), 10.0f);
    wall_->GetComponent<PaintedSubject>()->textureSize = 256;
    world_->Step(1.0 / 60.0);
    // Off the centre on both axes, where a projection of the wrong shape lands far off.
    const vec2 pointer(12.0f, 74.0f);
    Stroke(pointer);
    const Texture t = Frame();
    ASSERT_EQ(t.Width(), kW);
    const Color under = t.GetPixel(int(pointer.x), int(pointer.y));
    EXPECT_GT(under.r, 0.9f);
    EXPECT_LT(under.g, 0.2f) << "painted under the pointer";
    // Just outside the brush's 10-pixel square on every side the wall is still white.
    for (vec2 d : {vec2(8, 0), vec2(-8, 0), vec2(0, 8), vec2(0, -8)}) {
        const Color c = t.GetPixel(int(pointer.x + d.x), int(pointer.y + d.y));
        EXPECT_GT(c.g, 0.9f) << "unpainted at offset (" << d.x << ", " << d.y << ")";
    }
    // The stroke is as wide as it is tall on screen.
    int wide = 0, tall = 0;
    for (int x = 0; x < kW; ++x) wide += t.GetPixel(x, int(pointer.y)).g < 0.5f;
    for (int y = 0; y < kH; ++y) tall += t.GetPixel(int(pointer.x), y).g < 0.5f;
    EXPECT_NEAR(wide, tall, 2);
    EXPECT_NEAR(wide, 9, 3) << "about the brush size";
}

TEST_F(PaintRenderTall, ThePaintedTextureIsSampledLinearly) {
    // A coarse texture magnified on screen: between two texel centres the screen shows a blend.
    AttachPainter(*world_, {wall_}, Color(1.0f, 0.0f, 0.0f, 1.0f), 20.0f);
    auto* subject = wall_->GetComponent<PaintedSubject>();
    subject->textureSize = 16;
    world_->Step(1.0 / 60.0);
    Stroke(vec2(kW * 0.5f, kH * 0.5f));
    const Texture painted = Read(*subject->mainTexture);
    ASSERT_EQ(painted.Width(), 16);
    // Along the middle row, find a painted texel next to an unpainted one.
    const int row = 8;  // from the top, so v = (16 - 8 - 0.5) / 16
    int edge = -1;
    for (int x = 0; x + 1 < 16 && edge < 0; ++x)
        if (painted.GetPixel(x, row).g > 0.9f && painted.GetPixel(x + 1, row).g < 0.1f) edge = x;
    ASSERT_GE(edge, 0) << "the stroke has a sharp left edge in the texture";
    // The texture spans the 6-unit wall: texel x covers u in [x / 16, (x + 1) / 16].
    const float u = float(edge + 1) / 16.0f, v = 1.0f - (float(row) + 0.5f) / 16.0f;
    const vec3 between = camera_->WorldToScreenPoint(vec3((u - 0.5f) * 6.0f, (v - 0.5f) * 6.0f, 0.0f));
    const Texture t = Frame();
    const float g = t.GetPixel(int(between.x), int(between.y)).g;
    EXPECT_GT(g, 0.2f) << "not the painted texel alone";
    EXPECT_LT(g, 0.8f) << "not the white texel alone";
}

}  // namespace
}  // namespace hideout
