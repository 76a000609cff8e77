// The painter's set-up and what one stroke hands the texture-space material.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "game/paint/paint_setup.h"
#include "game/paint/painted_subject.h"
#include "game/paint/painter.h"
#include "support/test_world.h"

namespace hideout {
namespace {

// Compares one component at a time, so a failure names the case and the index that is off.
void ExpectVecNear(const vec4& a, const vec4& b, const char* what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], 1e-6f) << what << " [" << i << "]";
}

// The rect is origin and size, the clamp is the minimum and maximum corner. For the pointer (10,
// 5) the origin is (10 - 25) / 200 = -0.075 and (5 - 25) / 100 = -0.2, with the size still 0.25 x
// 0.5. The clamp then runs from 0 to -0.075 + 0.25 = 0.175 and to -0.2 + 0.5 = 0.3.
TEST(BrushRect, KeepsItsTrueOriginWhileTheClampStaysOnScreen) {
    struct Case {
        const char* what;
        vec2 pointer;
        vec4 rect, clamp;
    };
    // The sides differ so that a mix-up of the axes shows: 50 pixels are a quarter of the width
    // but half of the height.
    const vec2 screen(200.0f, 100.0f);
    const Case cases[] = {
        {"inside", {100, 50}, {0.375f, 0.25f, 0.25f, 0.5f}, {0.375f, 0.25f, 0.625f, 0.75f}},
        {"past the top-left", {10, 5}, {-0.075f, -0.2f, 0.25f, 0.5f}, {0.0f, 0.0f, 0.175f, 0.3f}},
        {"past the bottom-right", {195, 90}, {0.85f, 0.65f, 0.25f, 0.5f}, {0.85f, 0.65f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        const vec4 rect = Painter::BrushRect(c.pointer, screen, 50.0f);
        ExpectVecNear(rect, c.rect, c.what);
        ExpectVecNear(Painter::BrushClamp(rect), c.clamp, c.what);
    }
}

// Fixture with a landscape screen and a main camera whose position, angles and lens are all set
// explicitly, so that a painter camera that missed one of them can be told from a true copy. Play
// painting is not enabled here, so a held pointer makes strokes wherever it is.
class PainterSetUp : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        W().screen.width = 200;
        W().screen.height = 100;
        GameObject* cam = Create("Main Camera");
        cam->tag = "MainCamera";
        cam->GetTransform().SetPosition(vec3(1.0f, 2.0f, -6.0f));
        cam->GetTransform().SetEulerAngles(vec3(10.0f, 5.0f, 0.0f));
        main_ = cam->AddComponent<Camera>();
        main_->fieldOfView = 50.0f;
        main_->nearClipPlane = 0.5f;
        main_->farClipPlane = 80.0f;
    }

    // Builds a plain 2 x 2 quad on the given layer. It gets no PaintedSubject here; that component
    // is there once AttachPainter has been given the object.
    GameObject* Paintable(const char* name, int layer, vec3 position) {
        GameObject* o = Create(name);
        o->SetLayer(layer);
        o->GetTransform().SetPosition(position);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = Primitives::Quad(vec2(2.0f));
        r->SetSharedMaterial(Material::Create("Unlit"));
        return o;
    }

    Camera* main_ = nullptr;
};

TEST_F(PainterSetUp, ItsCameraCopiesTheMainViewOnceAndSeesOnlyTheFirstSubjectsLayer) {
    GameObject* a = Paintable("A", 9, vec3(0.0f));
    GameObject* b = Paintable("B", 11, vec3(3.0f, 0.0f, 0.0f));
    Painter* painter = AttachPainter(W(), {a, b}, Color(1, 0, 0, 1));
    ASSERT_TRUE(painter->IsSetUp());
    Camera* cam = painter->camera.Get();
    ASSERT_NE(cam, nullptr);
    EXPECT_FALSE(cam->Enabled()) << "renders only when asked";
    // Bit 9 alone is A's layer. B sits on layer 11 and is left out, although it was handed over as
    // a subject too.
    EXPECT_EQ(cam->cullingMask, 1u << 9);
    EXPECT_EQ(cam->backgroundColor, Color(0, 0, 1, 1));
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 50.0f);
    EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.5f);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 80.0f);
    EXPECT_NEAR(glm::distance(cam->GetTransform().Position(), main_->GetTransform().Position()), 0.0f, 1e-5f);
    ASSERT_NE(painter->depthTexture, nullptr);
    EXPECT_EQ(cam->targetTexture, painter->depthTexture);
    // The screen is 200 x 100, so the longer side becomes 1024 and the shorter 1024 * 100 / 200 =
    // 512.
    EXPECT_EQ(painter->depthTexture->Width(), 1024) << "the screen's aspect, the longer side textureSize";
    EXPECT_EQ(painter->depthTexture->Height(), 512);
    EXPECT_FLOAT_EQ(cam->Aspect(), main_->Aspect()) << "so its projection is the main camera's";
    EXPECT_EQ(painter->depthTexture->filter, TextureFilter::Nearest) << "depths are compared, not blended";
    EXPECT_EQ(painter->depthTexture->DepthBits(), 16);
    EXPECT_EQ(painter->depthTexture->Format(), RenderTextureFormat::RFloat);
    EXPECT_NE(cam->ReplacementShader(), nullptr);

    // Without following, a later move of the main camera must not reach the painter's camera: x
    // stays at the copied 1 and does not become 9.
    main_->GetTransform().SetPosition(vec3(9.0f));
    StepFrames(1);
    EXPECT_NEAR(cam->GetTransform().Position().x, 1.0f, 1e-5f) << "copied once, not followed";

    auto* subject = a->GetComponent<PaintedSubject>();
    ASSERT_NE(subject->mainTexture, nullptr);
    EXPECT_EQ(subject->mainTexture->Width(), 512);
    EXPECT_EQ(subject->mainTexture->DepthBits(), 0);
    EXPECT_EQ(subject->mainTexture->wrap, TextureWrap::Repeat);
    // The renderer's material shows the very texture the strokes go into, which is how paint
    // becomes visible on the object.
    EXPECT_EQ(a->GetComponent<MeshRenderer>()->GetMaterial(0)->GetMainTexture().renderTexture, subject->mainTexture);
    EXPECT_EQ(subject->mesh, a->GetComponent<MeshRenderer>()->mesh);
}

// The shorter side is scaled by the same factor as the longer one: for 540 x 960 that is 540 *
// 1024 / 960 = 576. For 1 x 5000 the result would be about 0.2 and is raised to 1.
TEST(PainterDepthImage, HasTheScreensAspectWithTheLongerSideTextureSize) {
    struct Case {
        glm::ivec2 screen;
        int longSide;
        glm::ivec2 want;
    };
    const Case cases[] = {
        {{540, 960}, 1024, {576, 1024}}, {{960, 540}, 1024, {1024, 576}},
        {{64, 64}, 1024, {1024, 1024}},  {{1, 5000}, 1024, {1, 1024}},  // never narrower than a pixel
        {{0, 0}, 256, {256, 256}},                                      // no screen yet: square
    };
    for (const Case& c : cases)
        EXPECT_EQ(Painter::DepthTextureSize(c.screen, c.longSide), c.want) << c.screen.x << " x " << c.screen.y;
}

TEST_F(PainterSetUp, AFollowingPainterTakesTheMainViewAndTheScreenShapeAtEveryStroke) {
    GameObject* a = Paintable("A", 9, vec3(0.0f, 0.0f, 1.0f));
    Painter* painter = AttachPainter(W(), {a}, Color(0, 1, 0, 1));
    // Set before the first frame, while the screen is still 200 x 100, so the changes below come
    // after the painter has already made a depth image of another shape.
    painter->followMainCamera = true;
    StepFrames(1);
    main_->GetTransform().SetPosition(vec3(-2.0f, 3.0f, -7.0f));
    main_->fieldOfView = 35.0f;
    // Turning the screen to portrait forces a new depth image size: 90 * 1024 / 160 = 576 wide and
    // 1024 high, instead of 1024 x 512.
    W().screen.width = 90;
    W().screen.height = 160;
    W().input.SetPointer(vec2(45.0f, 80.0f), true);
    StepFrames(1);
    Camera* cam = painter->camera.Get();
    EXPECT_NEAR(glm::distance(cam->GetTransform().Position(), vec3(-2.0f, 3.0f, -7.0f)), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 35.0f);
    EXPECT_EQ(painter->depthTexture->Width(), 576);
    EXPECT_EQ(painter->depthTexture->Height(), 1024);
    // The matrix given to the material has to match the main camera after its change, since a
    // stale field of view or aspect would put the brush in the wrong place on the surface.
    const mat4 p = painter->uvSpaceMaterial->GetMatrix("_PMatrix"), want = main_->ProjectionMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(p[c][r], want[c][r], 1e-5f) << "projection [" << c << "][" << r << "]";

    // Later strokes on the same screen reuse the depth image as it is.
    const auto depth = painter->depthTexture;
    // The pointer is still held, so the next three frames go on painting. The same texture object
    // with an unchanged revision means that none of them rebuilt it.
    const uint64_t revision = depth->Revision();
    StepFrames(3);
    EXPECT_EQ(painter->depthTexture, depth);
    EXPECT_EQ(depth->Revision(), revision);
}

TEST_F(PainterSetUp, AStrokeHandsTheMaterialTheBrushAndEachSubjectsMatrices) {
    GameObject* a = Paintable("A", 9, vec3(0.0f, 0.0f, 1.0f));
    Painter* painter = AttachPainter(W(), {a}, Color(0, 1, 0, 1), 40.0f);
    StepFrames(1);
    const uint64_t renders = painter->camera->renderCount;
    // With a 40 pixel brush on the 200 x 100 screen, the rect starts at (20 - 20) / 200 = 0 and
    // (90 - 20) / 100 = 0.7 and measures 0.2 x 0.4. Its lower end, 1.1, is past the screen, so the
    // clamp stops at 1.
    W().input.SetPointer(vec2(20.0f, 90.0f), true);
    StepFrames(1);
    EXPECT_EQ(painter->camera->renderCount, renders + 1) << "one depth render per stroke";
    const Material& m = *painter->uvSpaceMaterial;
    ExpectVecNear(m.GetVector("_BrushUVRect"), vec4(0.0f, 0.7f, 0.2f, 0.4f), "rect");
    ExpectVecNear(m.GetVector("_BrushUVClamp"), vec4(0.0f, 0.7f, 0.2f, 1.0f), "clamp");
    EXPECT_EQ(m.GetColor("_BrushColor"), Color(0, 1, 0, 1));
    EXPECT_EQ(m.GetTexture("_DepthTex").renderTexture, painter->depthTexture);
    EXPECT_EQ(m.GetTexture("_BrushTex").texture, painter->brushTexture);
    EXPECT_EQ(m.GetTexture("_MainTex").renderTexture, a->GetComponent<PaintedSubject>()->mainTexture);
    // The order matters: the object's own transform is applied first and the painter camera's view
    // second. The quad stands at z = 1, so leaving out either matrix changes the result.
    const mat4 mv = painter->camera->WorldToCameraMatrix() * a->GetTransform().LocalToWorld();
    const mat4 got = m.GetMatrix("_MVMatrix");
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(got[c][r], mv[c][r], 1e-5f);
    const mat4 p = m.GetMatrix("_PMatrix"), want = painter->camera->ProjectionMatrix();
    EXPECT_NEAR(p[1][1], want[1][1], 1e-5f);

    W().input.SetPointer(vec2(20.0f, 90.0f), false);
    // The count is compared with the same value as before the release, so a single late stroke in
    // either frame would fail.
    StepFrames(2);
    EXPECT_EQ(painter->camera->renderCount, renders + 1) << "no strokes once released";
}

TEST_F(PainterSetUp, APainterWithoutSubjectsLogsAndSkipsStrokes) {
    GameObject* host = Create("Painter");
    // The host is inactive while the painter is added and given its material, so set-up waits
    // until SetActive(true) and finds the material there but no subjects.
    host->SetActive(false);
    auto* painter = host->AddComponent<Painter>();
    painter->uvSpaceMaterial = Material::Create("Brush UV Space");
    const int problems = Log::ProblemCount();
    host->SetActive(true);
    W().input.SetPointer(vec2(50.0f, 50.0f), true);
    StepFrames(3);
    EXPECT_GT(Log::ProblemCount(), problems);
    // The camera is still created, but with no subject to take a layer from, its mask stays empty.
    EXPECT_EQ(painter->camera->cullingMask, 0u);
    EXPECT_EQ(painter->camera->renderCount, 0u);
    // The missing property shows that the strokes were skipped before anything was handed to the
    // material, even with the pointer held for three frames.
    EXPECT_FALSE(painter->uvSpaceMaterial->HasProperty("_BrushUVRect"));
}

}  // namespace
}  // namespace hideout
