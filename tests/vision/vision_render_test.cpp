// The view fan and the view shading on the software GL driver: pixels of what matters.
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "game/common/game_layers.h"
#include "game/vision/radar_controller.h"
#include "game/vision/radar_visualizer.h"
#include "game/vision/vision_setup.h"
#include "support/gl_test_world.h"

namespace hideout {
namespace {

// Renders small scenes through a straight-down camera into a 64 by 64 frame and checks single
// pixels to see where a seeker's sight reaches. Each test places objects, runs one world step,
// takes a frame and then looks up ground points through the camera. One test covers the drawn fan,
// the other the tint and shade laid over a floor. Expectations are loose thresholds or comparisons
// between channels, not exact colours.
class VisionRender : public test::GlTestWorld {
protected:
    VisionRender() : GlTestWorld(kSize, kSize) {}
    void SetUp() override {
        GlTestWorld::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be checked
        // here before the world is used.
        if (IsSkipped()) return;
        DefineGameLayers(*world_);
        // Straight down over the origin, +z up the picture, 8 units across.
        camera_ = AddCamera("Main Camera", vec3(0.0f, 20.0f, 0.0f), Color(0.0f, 0.0f, 0.0f, 1.0f));
        camera_->GetTransform().SetEulerAngles(vec3(90.0f, 0.0f, 0.0f));
        camera_->orthographic = true;
        // Half the view height: 4 gives 8 units over 64 pixels, so 8 pixels per unit, and probes
        // must stay within 4 units of the origin.
        camera_->orthographicSize = 4.0f;
        camera_->cullingMask = ~(1u << GameLayer::Invisible);
    }

    // Pixel of the world point (x, z) on the ground in the top-down frame.
    Color At(const Texture& t, float x, float z) const {
        // The view is orthographic and vertical, so height does not shift the pixel and y = 0 also
        // serves for things drawn above the ground.
        const vec3 s = camera_->WorldToScreenPoint(vec3(x, 0.0f, z));
        return t.GetPixel(int(s.x), int(s.y));
    }

    GameObject* Block(const char* name, int layer, vec3 position, vec3 size, std::shared_ptr<Material> look) {
        GameObject* o = world_->CreateObject(name);
        o->SetLayer(layer);
        o->GetTransform().SetPosition(position);
        o->AddComponent<BoxCollider>()->size = size;
        // A null look leaves only the collider, which gives an obstacle that is never drawn.
        if (look) {
            auto* r = o->AddComponent<MeshRenderer>();
            r->mesh = Primitives::Box(size);
            r->SetSharedMaterial(std::move(look));
        }
        return o;
    }

    static constexpr int kSize = 64;
    Camera* camera_ = nullptr;
};

TEST_F(VisionRender, TheDrawnFanStopsAtAWall) {
    GameObject* seeker = world_->CreateObject("Seeker");
    SeekerVisionLook look;
    look.fanRadius = 3.5f;
    look.fanFov = 90.0f;
    look.fanResolution = 40;
    look.fanColor = Color(1.0f, 1.0f, 0.0f, 1.0f);
    AttachSeekerVision(*world_, *seeker, look);
    // A thin wall across the middle of the heading, kept out of the picture so only the fan shows.
    Block("Wall", GameLayer::Wall, vec3(0.0f, 0.5f, 1.5f), vec3(1.0f, 1.0f, 0.2f), nullptr);
    world_->Step(1.0 / 60.0);
    const Texture t = Frame();
    ASSERT_EQ(t.Width(), kSize);

    EXPECT_GT(At(t, 0.0f, 0.8f).r, 0.5f) << "in front of the wall the fan shows";
    // z = 2.6 is inside the radius of 3.5, so only the wall, whose near face is at z = 1.4, can
    // account for darkness here.
    EXPECT_LT(At(t, 0.0f, 2.6f).r, 0.05f) << "behind the wall it is cut";
    // About 36 degrees off the heading, within the 45 on each side, and 2.7 units out. The line to
    // it crosses z = 1.4 at x = 1.0, clear of the wall's edge at 0.5.
    EXPECT_GT(At(t, 1.6f, 2.2f).r, 0.2f) << "beside the wall the fan reaches further";
    EXPECT_LT(At(t, 0.0f, -1.0f).r, 0.05f) << "nothing behind the seeker";
    EXPECT_GT(At(t, 0.0f, 0.5f).r, At(t, 1.6f, 2.2f).r) << "it fades outwards";
}

TEST_F(VisionRender, TheOverlayTintsTheFloorInViewAndNotBehindAWall) {
    // Equal red and blue mean that any difference between them in the probes comes from the
    // overlay.
    auto grey = Material::Create("Unlit", Color(0.5f, 0.5f, 0.5f, 1.0f));
    Block("Floor", GameLayer::Floor, vec3(0.0f, -0.5f, 0.0f), vec3(30.0f, 1.0f, 30.0f), grey);
    Block("Wall", GameLayer::Wall, vec3(0.0f, 1.0f, 2.0f), vec3(1.2f, 2.0f, 0.3f),
          Material::Create("Unlit", Color(0.2f, 0.2f, 0.2f, 1.0f)));
    GameObject* seeker = world_->CreateObject("Seeker");
    seeker->GetTransform().SetPosition(vec3(0.0f, 0.0f, -1.5f));
    SeekerVisionLook look;
    look.seenTint = Color(1.0f, 0.0f, 0.0f, 0.5f);
    look.unseenShade = Color(0.0f, 0.0f, 1.0f, 0.5f);
    RadarVisualizer* v = CreateRadarVisualizer(*world_, look);
    v->GetGameObject()->SetActive(true);
    v->SetTarget(&seeker->GetTransform());
    world_->Step(1.0 / 60.0);
    const Texture t = Frame();

    const Color seen = At(t, 0.0f, 0.5f);    // straight ahead, before the wall
    const Color hidden = At(t, 0.0f, 3.2f);  // straight ahead, behind the wall
    const Color side = At(t, -3.0f, -1.5f);  // beside the seeker, outside the view angle
    EXPECT_GT(seen.r, seen.b + 0.2f) << "tinted in view";
    EXPECT_GT(hidden.b, hidden.r + 0.2f) << "shaded behind the wall";
    EXPECT_GT(side.b, side.r + 0.2f) << "shaded outside the view angle";
    EXPECT_GT(seen.g, 0.15f) << "the floor still shows through the tint";
}

}  // namespace
}  // namespace hideout
