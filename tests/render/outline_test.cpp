// Materials beyond a mesh's submeshes draw its last submesh again; the outline shader uses that to
// put a rim around an object.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "support/gl_test_world.h"
#include "support/test_world.h"

namespace hideout {
namespace {

// A box split into two submeshes of unequal size (4 and 8 triangles), so the triangle count
// tells which submesh an extra material drew.
std::shared_ptr<Mesh> SplitBox() {
    auto mesh = std::make_shared<Mesh>(*Primitives::Box());
    mesh->subMeshes = {SubMesh{0, 12}, SubMesh{12, 24}};
    return mesh;
}

class ExtraMaterials : public test::TestWorld {};

TEST_F(ExtraMaterials, EachMaterialBeyondTheSubmeshesDrawsTheLastSubmeshAgain) {
    auto a = Material::Create("Unlit"), b = Material::Create("Outline"), c = Material::Create("Outline");
    const auto box = Primitives::Box();  // one submesh, 12 triangles
    const auto split = SplitBox();
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        std::vector<std::shared_ptr<Material>> materials;
        int draws, triangles;
    } cases[] = {
        {"one submesh, one material", box, {a}, 1, 12},
        {"one submesh, an appended material", box, {a, b}, 2, 24},
        {"one submesh, two appended materials", box, {a, b, c}, 3, 36},
        {"two submeshes, one material repeated", split, {a}, 2, 12},
        {"two submeshes, one appended material over the second", split, {a, b, c}, 3, 20},
        {"an empty appended slot adds nothing", box, {a, nullptr}, 1, 12},
        {"no materials: the default one", box, {}, 1, 12},
    };
    GameObject* camera = Create("Camera");
    camera->GetTransform().SetPosition(vec3(0, 0, -5));
    camera->AddComponent<Camera>();
    GameObject* o = Create("Object");
    auto* r = o->AddComponent<MeshRenderer>();
    for (const Case& k : cases) {
        r->mesh = k.mesh;
        r->sharedMaterials = k.materials;
        StepFrames(1);
        const RenderStats& stats = RenderSystem::Get(W()).LastFrameStats();
        EXPECT_EQ(stats.drawCalls, k.draws) << k.name;
        EXPECT_EQ(stats.triangles, k.triangles) << k.name;
    }
}

class OutlineGl : public test::GlTestWorld {
protected:
    OutlineGl() : GlTestWorld(128, 128) {}
    void SetUp() override {
        GlTestWorld::SetUp();
        if (IsSkipped()) return;
        camera_ = AddCamera("Camera", vec3(0, 0, -kDistance), kBackground);
        GameObject* o = world_->CreateObject("Ball");
        renderer_ = o->AddComponent<MeshRenderer>();
        renderer_->mesh = Primitives::Sphere(0.5f, 32, 16);
        outline_ = Material::Create("Outline");
        outline_->SetColor("_OutlineColor", kRim);
        outline_->SetFloat("_OutlineWidth", kWidth);
        renderer_->sharedMaterials = {Material::Create("Unlit", kBody), outline_};
    }

    // Where a sphere of radius `r` around the origin ends on the plane z = 0 seen from the camera
    // (the tangent rays reach a little past r).
    static float Silhouette(float r) { return r * kDistance / std::sqrt(kDistance * kDistance - r * r); }

    // The colour at distance `d` from the centre on the plane z = 0, towards the left, the right,
    // the top and the bottom of the screen.
    void ExpectRing(const Texture& t, float d, Color want, const char* what) {
        for (vec3 dir : {vec3(1, 0, 0), vec3(-1, 0, 0), vec3(0, 1, 0), vec3(0, -1, 0)}) {
            const vec3 p = camera_->WorldToScreenPoint(dir * d);
            SCOPED_TRACE(testing::Message() << what << " at " << d << " towards " << dir.x << ", " << dir.y);
            ExpectColor(t, int(p.x), int(p.y), want);
        }
    }

    static constexpr float kDistance = 3.0f, kWidth = 0.15f;
    static inline const Color kBackground{0.0f, 0.0f, 1.0f, 1.0f};
    static inline const Color kBody{1.0f, 0.0f, 0.0f, 1.0f};
    static inline const Color kRim{1.0f, 1.0f, 0.0f, 1.0f};
    Camera* camera_ = nullptr;
    MeshRenderer* renderer_ = nullptr;
    std::shared_ptr<Material> outline_;
};

TEST_F(OutlineGl, TheAppendedOutlineRimsTheSilhouetteAndLeavesTheObjectItsOwnColour) {
    const float inner = Silhouette(0.5f), outer = Silhouette(0.5f + kWidth);
    const Texture t = Frame();
    ExpectColor(t, Width() / 2, Height() / 2, kBody);
    ExpectRing(t, 0.4f, kBody, "inside, near the edge");
    ExpectRing(t, 0.5f * (inner + outer), kRim, "just outside the silhouette");
    ExpectRing(t, outer + 0.12f, kBackground, "beyond the rim");
    EXPECT_EQ(rs_->LastFrameStats().drawCalls, 2);

    renderer_->sharedMaterials.resize(1);
    ExpectRing(Frame(), 0.5f * (inner + outer), kBackground, "no outline material");
}

TEST_F(OutlineGl, TheRimKeepsItsWorldWidthOnAScaledObjectAndTakesItsOwnSlotsBlock) {
    renderer_->GetTransform().SetLocalScale(vec3(2.0f));  // radius 1
    // A renderer-wide main colour recolours the object, not the rim; the outline slot's own
    // block recolours the rim.
    MaterialPropertyBlock all;
    all.SetColor("_Color", Color(0, 1, 0, 1));
    renderer_->SetPropertyBlock(all);
    const float inner = Silhouette(1.0f), outer = Silhouette(1.0f + kWidth);
    const float scaledOuter = Silhouette(1.0f + 2.0f * kWidth);  // where a width scaled with the object would end
    Texture t = Frame();
    ExpectRing(t, 0.9f, Color(0, 1, 0, 1), "inside");
    ExpectRing(t, 0.5f * (inner + outer), kRim, "the rim");
    ExpectRing(t, 0.5f * (outer + scaledOuter), kBackground, "past the world-space width");

    MaterialPropertyBlock rim;
    rim.SetColor("_OutlineColor", Color(1, 1, 1, 1));
    renderer_->SetPropertyBlock(rim, 1);
    t = Frame();
    ExpectRing(t, 0.5f * (inner + outer), Color(1, 1, 1, 1), "the rim with its slot block");
    ExpectRing(t, 0.9f, Color(0, 1, 0, 1), "inside");
    EXPECT_EQ(outline_->GetColor("_OutlineColor"), kRim) << "the shared outline material is untouched";
}

}  // namespace
}  // namespace hideout
