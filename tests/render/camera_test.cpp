// Camera math on the null renderer: matrices, viewport and screen points, rays.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/log.h"

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "support/test_world.h"

namespace hideout {
namespace {

// Puts one camera, tagged as the main one, into a fresh world for each test, with no graphics
// device behind it. The projection tests set its transform or target and compare points, matrices
// and rays with values worked out by hand. The culling and bookkeeping tests add renderers or an
// overlay, step whole frames, and then read the visibility flags and the last frame's counts.
// Unless a test moves it, the camera sits at the origin looking along +z, which the expected
// depths rely on.
class CameraMath : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The base SetUp has to run first, since it makes the world used here. The portrait size
        // gives an aspect of 540 / 960 = 0.5625, on which the expected widths and pixels depend.
        W().screen.width = 540;
        W().screen.height = 960;
        GameObject* o = Create("Camera");
        o->tag = "MainCamera";
        camera_ = o->AddComponent<Camera>();
    }
    Camera* camera_ = nullptr;
};

// Compares each component on its own, so `tol` is in the unit of the vector passed: metres,
// viewport fractions or pixels.
void ExpectVec(vec3 got, vec3 want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

TEST_F(CameraMath, WorldPointsMapToViewportAndScreenPoints) {
    camera_->GetTransform().SetPosition(vec3(0, 2, -10));
    const float halfHeight = std::tan(glm::radians(30.0f)) * 10.0f;  // at 10 m with fov 60
    // About 5.77 m times 0.5625 gives 3.25 m. At depth 20 the visible half width doubles, so a
    // point at halfWidth * 0.5 lies a quarter of the way to the edge: viewport 0.5 + 0.25 / 2 =
    // 0.625, pixel 0.625 * 540 = 337.5.
    const float halfWidth = halfHeight * 540.0f / 960.0f;
    struct Case {
        vec3 world, viewport, screen;
    } cases[] = {
        {{0, 2, 0}, {0.5f, 0.5f, 10}, {270, 480, 10}},
        {{0, 2 + halfHeight, 0}, {0.5f, 1.0f, 10}, {270, 0, 10}},                   // top edge, screen y down
        {{-halfWidth, 2 - halfHeight, 0}, {0.0f, 0.0f, 10}, {0, 960, 10}},          // bottom-left corner
        {{halfWidth * 0.5f, 2, 10}, {0.5f + 0.125f, 0.5f, 20}, {337.5f, 480, 20}},  // farther: closer to the middle
        {{0, 2, -15}, {0.5f, 0.5f, -5}, {270, 480, -5}},                            // behind: negative depth
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "world " << c.world.x << "," << c.world.y << "," << c.world.z);
        ExpectVec(camera_->WorldToViewportPoint(c.world), c.viewport);
        // Pixels run up to 960 where viewport values run to 1, so the tolerance is wider here.
        ExpectVec(camera_->WorldToScreenPoint(c.world), c.screen, 0.05f);
        // The way back to the world is checked only for points in front of the camera; the case
        // behind it has depth -5.
        if (c.viewport.z > 0) {
            ExpectVec(camera_->ViewportToWorldPoint(c.viewport), c.world);
            ExpectVec(camera_->ScreenToWorldPoint(c.screen), c.world);
        }
    }
}

TEST_F(CameraMath, RotationTurnsTheViewAndMatricesFollowTheLeftHandedConvention) {
    camera_->GetTransform().SetEulerAngles(vec3(0, 90, 0));  // now looking along +x
    ExpectVec(camera_->WorldToViewportPoint(vec3(5, 0, 0)), vec3(0.5f, 0.5f, 5));
    // View space keeps +z as forward, so a point 5 m ahead comes out at z = +5, not -5.
    const vec4 v = camera_->WorldToCameraMatrix() * vec4(5, 0, 0, 1);
    ExpectVec(vec3(v), vec3(0, 0, 5));
    // Projection maps the near and far planes to -1 and 1 in normalised depth.
    for (float d : {0.3f, 1000.0f}) {
        const vec4 clip = camera_->ProjectionMatrix() * vec4(0, 0, d, 1);
        // The two depths are the near and far planes, so `d < 1` picks out the near one.
        EXPECT_NEAR(clip.z / clip.w, d < 1 ? -1.0f : 1.0f, 1e-4f);
    }
    const mat4 vp = camera_->ViewProjectionMatrix();
    // The point lies on the view axis, so it must land in the middle whatever the aspect or field
    // of view.
    const vec4 clip = vp * vec4(5, 0, 0, 1);
    EXPECT_NEAR(clip.x / clip.w, 0.0f, 1e-5f);
}

TEST_F(CameraMath, ScreenPointRaysStartOnTheNearPlaneAndPassThroughThePixel) {
    camera_->GetTransform().SetPosition(vec3(1, 5, -3));
    camera_->GetTransform().LookAt(vec3(1, 0, 5));
    const vec3 target(2, 0.5f, 4);
    const vec3 screen = camera_->WorldToScreenPoint(target);
    // Only the pixel is passed on; the depth is dropped, so the ray has to find the target again
    // by direction alone.
    const Ray ray = camera_->ScreenPointToRay(vec2(screen));
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // The projection onto the ray is a distance only because the direction has unit length,
    // checked just above. The point at that distance is the ray's closest to the target, so any
    // difference is how far the ray misses.
    const float along = glm::dot(target - ray.origin, ray.direction);
    ExpectVec(ray.GetPoint(along), target, 2e-3f);
    // Measured as depth along the view axis, not along the slanted ray.
    EXPECT_NEAR(camera_->WorldToViewportPoint(ray.origin).z, camera_->nearClipPlane, 1e-4f);
}

TEST_F(CameraMath, TargetTextureAndOrthographicSizeDriveTheProjection) {
    camera_->targetTexture = RenderTexture::Create(100, 50);
    EXPECT_EQ(camera_->PixelWidth(), 100);
    EXPECT_FLOAT_EQ(camera_->Aspect(), 2.0f);
    camera_->orthographic = true;
    // The size is half the visible height: 4 up and, at aspect 2, 8 sideways, so (8, 4) is the top
    // right corner. Depth does not change x or y.
    camera_->orthographicSize = 4.0f;
    ExpectVec(camera_->WorldToViewportPoint(vec3(8, 4, 3)), vec3(1, 1, 3));
    // The bottom edge is pixel 50, the height of the target texture, not the window's 960.
    ExpectVec(camera_->WorldToScreenPoint(vec3(-8, -4, 3)), vec3(0, 50, 3));
    const Ray r = camera_->ScreenPointToRay(vec2(50, 25));
    ExpectVec(r.direction, vec3(0, 0, 1));
}

TEST_F(CameraMath, MainIsTheEnabledCameraTaggedMainCamera) {
    GameObject* other = Create("Other");
    Camera* second = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera_);
    // The second camera is enabled but still untagged, so it must not step in as a fallback.
    camera_->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    other->tag = "MainCamera";
    EXPECT_EQ(Camera::Main(), second);
    // No frame is stepped before the next check, so a destroyed camera has to stop being the main
    // one at once.
    W().Destroy(other);
    EXPECT_EQ(Camera::Main(), nullptr);
}

// At depth 10 the view reaches about 3.25 m to each side. The box centred at -3.3 is just outside
// that but reaches in, so testing centres alone would wrongly drop it.
TEST_F(CameraMath, RenderersOutsideTheViewOrTheCullingMaskAreNotDrawn) {
    struct Case {
        const char* name;
        vec3 position;
        int layer;
        bool visible;
    } cases[] = {
        {"ahead", {0, 0, 10}, 0, true},
        {"behind", {0, 0, -10}, 0, false},
        {"far to the side", {40, 0, 10}, 0, false},
        {"beyond the far plane", {0, 0, 1200}, 0, false},
        {"half inside the left edge", {-3.3f, 0, 10}, 0, true},
        {"masked layer", {0, 0, 10}, 9, false},
    };
    // Clears bit 9 alone, so layer 0 is still drawn.
    camera_->cullingMask = ~(1u << 9);
    std::vector<MeshRenderer*> renderers;
    for (const Case& c : cases) {
        GameObject* o = Create(c.name);
        o->SetLayer(c.layer);
        o->GetTransform().SetPosition(c.position);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = Primitives::Box(vec3(1.0f));
        renderers.push_back(r);
    }
    StepFrames(1);
    for (size_t i = 0; i < renderers.size(); ++i)
        EXPECT_EQ(renderers[i]->IsVisible(), cases[i].visible) << cases[i].name;
    const RenderStats& stats = RenderSystem::Get(W()).LastFrameStats();
    // The boxes ahead and at the left edge are drawn, 12 triangles each. The three culled are
    // those behind, to the side and beyond the far plane.
    EXPECT_EQ(stats.drawCalls, 2);
    EXPECT_EQ(stats.triangles, 24);
    EXPECT_EQ(stats.culled, 3) << "the masked renderer is skipped before the frustum test";
}

// Headless the culling is worked out when it is read, so what it reports must still be the last
// frame's: flags cleared by every frame, immediate renders counted for visibility only.
TEST_F(CameraMath, HeadlessVisibilityAndCountsAreThoseOfTheLastFrameWhenReadLate) {
    GameObject* o = Create("Box");
    o->GetTransform().SetPosition(vec3(0, 0, 10));
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = Primitives::Box(vec3(1.0f));
    GameObject* eye = Create("Eye");
    // From z = 40 looking back, this camera has the box in view at both z = 10 and z = -10, so the
    // box's later move hides it from the main camera only.
    eye->GetTransform().SetPosition(vec3(0, 0, 40));
    eye->GetTransform().SetEulerAngles(vec3(0, 180, 0));  // looking back along -z
    Camera* extra = eye->AddComponent<Camera>();
    extra->SetEnabled(false);  // renders only when asked
    StepFrames(1);
    EXPECT_TRUE(r->IsVisible());
    o->GetTransform().SetPosition(vec3(0, 0, -10));  // behind the main camera, ahead of the extra one
    StepFrames(1);
    EXPECT_FALSE(r->IsVisible()) << "last frame's flag does not survive a frame that missed it";
    EXPECT_EQ(RenderSystem::Get(W()).LastFrameStats().drawCalls, 0);
    extra->Render();
    EXPECT_TRUE(r->IsVisible()) << "an immediate render after the frame shows it";
    EXPECT_EQ(RenderSystem::Get(W()).LastFrameStats().drawCalls, 0) << "but is not part of the frame's counts";
    // Still the main camera's miss from the last frame; the extra render neither resets nor adds
    // to it.
    EXPECT_EQ(RenderSystem::Get(W()).LastFrameStats().culled, 1);
    // The flag set by the extra render must also be cleared by the next frame, in which only the
    // main camera takes part.
    StepFrames(1);
    EXPECT_FALSE(r->IsVisible());
}

TEST_F(CameraMath, HeadlessFramesKeepTheBookkeepingOfCamerasAndTheOverlay) {
    RenderSystem& rs = RenderSystem::Get(W());
    EXPECT_FALSE(rs.HasGpu());
    int raised = 0;
    rs.onPreRender.Subscribe([&] {
        ++raised;
        rs.Overlay().SubmitRect(vec2(0), vec2(10), Color(1.0f));
    });
    auto rt = RenderTexture::Create(8, 8);
    rt->clearColor = Color(0.25f, 0.5f, 0.75f, 1.0f);
    camera_->targetTexture = rt;
    StepFrames(3);
    EXPECT_EQ(raised, 3);
    EXPECT_EQ(camera_->renderCount, 3u);
    // One rectangle is submitted in each of three frames, yet the count is 1: it covers the last
    // frame only, and the queue is emptied after use.
    EXPECT_EQ(rs.LastFrameStats().overlayQuads, 1);
    EXPECT_TRUE(rs.Overlay().Quads().empty());
    Texture read;
    // Reading back reports failure without a GPU but still fills the texture with the clear
    // colour, whose green is 0.5.
    EXPECT_FALSE(rt->ReadPixels(read));
    EXPECT_NEAR(read.GetPixel(3, 3).g, 0.5f, 0.01f);
    // Taken just before the request, so problems logged earlier do not count; a frame is then
    // stepped before comparing.
    const int problems = Log::ProblemCount();
    rs.Screenshot(dataDir_.File("shot.png"));
    StepFrames(1);
    EXPECT_GT(Log::ProblemCount(), problems) << "a headless screenshot is reported, not silently dropped";
}

}  // namespace
}  // namespace hideout
