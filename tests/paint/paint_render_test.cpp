// Painting on the software GL driver: a stroke colours the texture under the pointer, and not
// a surface hidden behind it.
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "game/paint/painted_subject.h"
#include "game/paint/painter.h"
#include "game/paint/paint_setup.h"
#include "support/test_world.h"

namespace hideout {
namespace {

class PaintRender : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = std::make_unique<OffscreenContext>(kSize, kSize);
        if (!context_->Available()) GTEST_SKIP() << "no GL context: " << context_->Error();
        WorldSettings s;
        s.dataDir = dir_.Path();
        world_ = std::make_unique<World>(s);
        world_->screen.width = kSize;
        world_->screen.height = kSize;
        rs_ = &world_->AddSystem<RenderSystem>(CreateGlRenderBackend());
        rs_->settings.fogEnabled = false;
        GameObject* cam = world_->CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->GetTransform().SetPosition(vec3(0.0f, 0.0f, -4.0f));
        camera_ = cam->AddComponent<Camera>();
    }
    void TearDown() override {
        world_.reset();
        context_.reset();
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
        Texture read;
        EXPECT_TRUE(rt->ReadPixels(read));
        // Rows come top to bottom; v = 0 is the bottom of a render texture.
        return read.GetPixel(int(u * float(read.Width() - 1)), int((1.0f - v) * float(read.Height() - 1)));
    }

    static constexpr int kSize = 64;
    test::TempDir dir_;
    std::unique_ptr<OffscreenContext> context_;
    std::unique_ptr<World> world_;
    RenderSystem* rs_ = nullptr;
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

}  // namespace
}  // namespace hideout
