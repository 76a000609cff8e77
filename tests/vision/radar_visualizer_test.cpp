// The view shading's wiring: the depth image, the per-renderer flags and the values the view
// material receives every frame.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "game/common/game_layers.h"
#include "game/vision/radar_visualizer.h"
#include "game/vision/vision_setup.h"
#include "support/test_world.h"

namespace hideout {
namespace {

// The first index is the column and the second the row, so a failure message names the element in
// that order.
void ExpectMatNear(const mat4& a, const mat4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-4f) << "[" << c << "][" << r << "]";
}

// Builds a visualizer by hand under an inactive root, with an eye camera 1.5 above it and two
// renderers that share one material. Its set-up runs when a test activates the root, so whatever
// set-up reads, such as the texture size, has to be assigned before that.
class RadarView : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        DefineGameLayers(W());
        root_ = Create("Visualizer");
        // Must come before AddComponent: on an active object the set-up would run while the
        // camera, material and renderers are still unassigned.
        root_->SetActive(false);
        GameObject* eye = Create("Eye", &root_->GetTransform());
        eye->GetTransform().SetLocalPosition(vec3(0.0f, 1.5f, 0.0f));
        camera_ = eye->AddComponent<Camera>();
        material_ = Material::Create("Overlay View");
        r1_ = Renderer("Seen");
        r2_ = Renderer("Unseen");
        v_ = root_->AddComponent<RadarVisualizer>();
        v_->depthRenderCamera = camera_;
        v_->materialView = material_;
        v_->renderer1 = r1_;
        v_->renderer2 = r2_;
    }

    MeshRenderer* Renderer(const char* name) {
        GameObject* o = Create(name, &root_->GetTransform());
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = Primitives::Plane();
        // Both renderers get the same material, so a value that differs between them has to live
        // in their property blocks.
        r->SetSharedMaterial(material_);
        return r;
    }

    // Reads the flag from the renderer's own property block, where it can differ between two users
    // of one material.
    static float Visible(const MeshRenderer* r) {
        MaterialPropertyBlock b;
        r->GetPropertyBlock(b);
        return b.GetFloat("_Visible");
    }

    GameObject* root_ = nullptr;
    Camera* camera_ = nullptr;
    std::shared_ptr<Material> material_;
    MeshRenderer* r1_ = nullptr;
    MeshRenderer* r2_ = nullptr;
    RadarVisualizer* v_ = nullptr;
};

TEST_F(RadarView, CreationMakesTheDepthImageAndMarksTheTwoRenderers) {
    v_->textureWith = 128;
    v_->textureHeight = 64;
    v_->depthReplacementShader = Shader::Find("Vision Depth");
    MaterialPropertyBlock keep;
    keep.SetFloat("_Other", 7.0f);
    // Put in place before activation, so set-up has to add its flag to the existing block.
    // Replacing the block would lose _Other.
    r1_->SetPropertyBlock(keep);
    root_->SetActive(true);

    ASSERT_NE(v_->depthTexture, nullptr);
    EXPECT_EQ(v_->depthTexture->Width(), 128);
    EXPECT_EQ(v_->depthTexture->Height(), 64);
    EXPECT_EQ(v_->depthTexture->DepthBits(), 16);
    EXPECT_EQ(v_->depthTexture->Format(), RenderTextureFormat::RHalf) << "filterable everywhere";
    EXPECT_EQ(v_->depthTexture->filter, TextureFilter::Linear);
    // One image links the two sides: the camera renders into it, and the material reads the same
    // image as _DepthTex below.
    EXPECT_EQ(camera_->targetTexture, v_->depthTexture);
    EXPECT_EQ(camera_->ReplacementShader(), v_->depthReplacementShader);
    EXPECT_EQ(camera_->ReplacementTag(), "");
    EXPECT_EQ(material_->GetTexture("_DepthTex").renderTexture, v_->depthTexture);
    EXPECT_FLOAT_EQ(Visible(r1_), 1.0f);
    EXPECT_FLOAT_EQ(Visible(r2_), 0.0f);
    MaterialPropertyBlock b;
    r1_->GetPropertyBlock(b);
    EXPECT_FLOAT_EQ(b.GetFloat("_Other"), 7.0f) << "the renderer's other values stay";
    // A value in the material would be shared by both renderers, while they need 1 and 0.
    EXPECT_FALSE(material_->HasProperty("_Visible")) << "the shared material is untouched";
}

TEST_F(RadarView, EveryFrameTheMaterialGetsTheEyeAndItsMatrices) {
    root_->GetTransform().SetPosition(vec3(2.0f, 0.0f, -3.0f));
    root_->GetTransform().SetEulerAngles(vec3(0.0f, 90.0f, 0.0f));
    camera_->GetTransform().SetLocalEulerAngles(vec3(40.0f, 0.0f, 0.0f));  // tilted down
    root_->SetActive(true);
    StepFrames(1);

    EXPECT_NEAR(root_->GetTransform().Position().x, 2.0f, 1e-6f) << "no target: stays where it was put";
    const vec4 cam = material_->GetVector("_CamPos");
    // _CamPos packs two flat vectors: x and y hold the eye's world x and z, while z and w hold the
    // x and z of its heading. The root is at (2, 0, -3) with a yaw of 90, which faces +x, so the
    // result is (2, -3, 1, 0).
    EXPECT_NEAR(cam.x, 2.0f, 1e-4f);
    EXPECT_NEAR(cam.y, -3.0f, 1e-4f);
    EXPECT_NEAR(cam.z, 1.0f, 1e-4f) << "flat heading, tilt dropped and normalized";
    EXPECT_NEAR(cam.w, 0.0f, 1e-4f);
    EXPECT_NEAR(material_->GetFloat("_FovCosine"), 0.5f, 1e-6f);
    ExpectMatNear(material_->GetMatrix("_V_Mat"), camera_->WorldToCameraMatrix());
    // Projection times view, so a point is taken into camera space first and projected second. The
    // reverse product would be a different matrix.
    ExpectMatNear(material_->GetMatrix("_VP_Mat"), camera_->ProjectionMatrix() * camera_->WorldToCameraMatrix());

    v_->fov = 90.0f;
    StepFrames(1);
    // The cosine is taken of fov itself and not of half of it: 90 degrees gives 0, and the 0.5
    // seen before the change belongs to 60. A new fov reaches the material on the next frame,
    // without another set-up.
    EXPECT_NEAR(material_->GetFloat("_FovCosine"), 0.0f, 1e-6f);
}

TEST_F(RadarView, ItFollowsItsTargetOnceGivenOne) {
    root_->SetActive(true);
    GameObject* seeker = Create("Seeker");
    seeker->GetTransform().SetPosition(vec3(5.0f, 0.0f, 1.0f));
    seeker->GetTransform().SetEulerAngles(vec3(0.0f, 45.0f, 0.0f));
    v_->offset = vec3(0.0f, 0.2f, 0.0f);

    // Read just before the call, so that only problems logged from here on count.
    const int problems = Log::ProblemCount();
    v_->SetTarget(static_cast<Transform*>(nullptr));
    EXPECT_FALSE(v_->isTargetAvailable);
    EXPECT_GT(Log::ProblemCount(), problems) << "a missing target is logged";

    v_->SetTarget(&seeker->GetTransform());
    EXPECT_TRUE(v_->isTargetAvailable);
    StepFrames(1);
    const Transform& t = root_->GetTransform();
    // The target's position plus the offset: (5, 0, 1) + (0, 0.2, 0).
    EXPECT_NEAR(glm::distance(t.Position(), vec3(5.0f, 0.2f, 1.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(t.EulerAngles().y, 45.0f, 1e-3f);
    const vec4 cam = material_->GetVector("_CamPos");
    EXPECT_NEAR(cam.x, 5.0f, 1e-4f) << "the eye moved with the visualizer in the same frame";
    // A yaw of 45 degrees gives a flat heading whose x part is sin 45, the square root of 0.5 or
    // about 0.707.
    EXPECT_NEAR(cam.z, std::sqrt(0.5f), 1e-4f);
}

TEST_F(RadarView, MissingPartsAreLoggedAndNothingBreaks) {
    GameObject* bare = Create("Bare");
    // Keeps set-up from running until the problem count has been read, so what it logs on
    // activation shows up as a rise.
    bare->SetActive(false);
    bare->AddComponent<RadarVisualizer>();
    const int problems = Log::ProblemCount();
    bare->SetActive(true);
    StepFrames(2);
    EXPECT_GT(Log::ProblemCount(), problems);
    // The depth image does not depend on the missing camera, material or renderers; it is created
    // all the same.
    EXPECT_NE(bare->GetComponent<RadarVisualizer>()->depthTexture, nullptr);
    // Teardown is part of the test: destroying a visualizer that has no parts, and the frame after
    // it, must also go through.
    W().Destroy(bare);
    StepFrames(1);
}

TEST_F(RadarView, TheBuiltVisualizerIsHiddenUntilShownAndThenFeedsItsOwnMaterial) {
    RadarVisualizer* built = CreateRadarVisualizer(W());
    ASSERT_NE(built, nullptr);
    // The builder hands the object back inactive, so set-up has not run yet and the caller decides
    // when it does.
    EXPECT_FALSE(built->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(built->IsSetUp());
    built->GetGameObject()->SetActive(true);
    // Activation completes the set-up at once; no frame is stepped in between.
    EXPECT_TRUE(built->IsSetUp());
    // ASSERT and not EXPECT, because the next lines go through this camera.
    ASSERT_TRUE(built->depthRenderCamera);
    EXPECT_EQ(built->depthRenderCamera->targetTexture, built->depthTexture);
    EXPECT_FALSE(built->depthRenderCamera->ReplacementShader()->IsFallback()) << "the depth shader ships";
    EXPECT_FALSE(built->materialView->GetShader()->IsFallback()) << "the view shader ships";
    EXPECT_FALSE(built->renderer1->SharedMaterial()->GetShader()->IsFallback());
}

}  // namespace
}  // namespace hideout
