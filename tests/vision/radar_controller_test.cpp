// The seeker's view fan: its shape, texture coordinates and how walls cut it.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "game/common/game_layers.h"
#include "game/vision/radar_controller.h"
#include "support/test_world.h"

namespace hideout {
namespace {

// Sets up a seeker and a separate fan object, whose RadarController follows the seeker and writes
// its mesh into the MeshFilter beside it. Tests set the radar's fields before the first step,
// because that step already builds a fan from them.
class RadarFan : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        DefineGameLayers(W());
        seeker_ = Create("Seeker");
        GameObject* fan = Create("Fan");
        holder_ = fan->AddComponent<MeshFilter>();
        fan->AddComponent<MeshRenderer>();
        radar_ = fan->AddComponent<RadarController>();
        radar_->target = seeker_;
        radar_->meshHolder = holder_;
    }

    void Box(const char* name, int layer, vec3 position, vec3 size, vec3 euler = vec3(0.0f)) {
        GameObject* o = Create(name);
        o->SetLayer(layer);
        o->GetTransform().SetPosition(position);
        o->GetTransform().SetEulerAngles(euler);
        o->AddComponent<BoxCollider>()->size = size;
    }

    // Runs the first frame (Start and the first rebuild).
    const Mesh& FirstFrame() {
        StepFrames(1);
        EXPECT_NE(holder_->mesh, nullptr);
        return *holder_->mesh;
    }

    GameObject* seeker_ = nullptr;
    MeshFilter* holder_ = nullptr;
    RadarController* radar_ = nullptr;
};

TEST_F(RadarFan, WithoutWallsItIsACircularSectorCentredOnTheHeading) {
    seeker_->GetTransform().SetPosition(vec3(1.0f, 0.0f, 2.0f));
    seeker_->GetTransform().SetEulerAngles(vec3(0.0f, 30.0f, 0.0f));
    radar_->offset = vec3(0.0f, 0.5f, 0.0f);
    radar_->radius = 2.0f;
    radar_->fov = 90.0f;
    radar_->resolution = 4;
    const Mesh& mesh = FirstFrame();
    // The seeker's position plus the offset: (1, 0, 2) + (0, 0.5, 0). The offset is vertical, so
    // the seeker's yaw cannot affect it.
    const vec3 c(1.0f, 0.5f, 2.0f);

    // Resolution 4 means 4 triangles between 5 rays: 5 rim points and the centre, stored last,
    // make 6 vertices, and 4 * 3 gives 12 indices.
    ASSERT_EQ(mesh.vertices.size(), 6u);
    ASSERT_EQ(mesh.uv.size(), 6u);
    ASSERT_EQ(mesh.indices.size(), 12u);
    EXPECT_TRUE(mesh.IsDynamic());
    EXPECT_NEAR(glm::distance(mesh.vertices[5], c), 0.0f, 1e-5f);
    EXPECT_NEAR(mesh.uv[5].x, 0.5f, 1e-6f);
    EXPECT_NEAR(mesh.uv[5].y, 0.5f, 1e-6f);

    const vec3 heading(std::sin(glm::radians(30.0f)), 0.0f, std::cos(glm::radians(30.0f)));
    for (int i = 0; i <= 4; ++i) {
        const vec3 d = mesh.vertices[size_t(i)] - c;
        EXPECT_NEAR(glm::length(d), 2.0f, 1e-4f) << "ray " << i;
        EXPECT_NEAR(d.y, 0.0f, 1e-6f) << "a missed ray ends at the centre's height";
        // Ray i sits at -45 + 22.5 i degrees from the heading, turning from its right to its left.
        const float off = SignedAngle(heading, d, kUp);
        // The signed angle is positive to the right of the heading while the rays are counted
        // towards the left, so ray 0 gives +45, ray 2 gives 0 and ray 4 gives -45.
        EXPECT_NEAR(off, 45.0f - 22.5f * float(i), 0.05f) << "ray " << i;
        EXPECT_NEAR(glm::length(mesh.uv[size_t(i)] - vec2(0.5f)), 0.5f, 1e-5f) << "rim on the uv circle";
        // The offset is divided by the diameter, 2 * 2, along the world axes, so the texture does
        // not turn with the seeker. Ray 0 points 75 degrees from +z, so d.x is about 1.93 and u
        // about 0.98.
        EXPECT_NEAR(mesh.uv[size_t(i)].x, 0.5f + d.x / 4.0f, 1e-5f);
        EXPECT_NEAR(mesh.uv[size_t(i)].y, 0.5f + d.z / 4.0f, 1e-5f);
    }
    EXPECT_NEAR(glm::dot(glm::normalize(mesh.vertices[2] - c), heading), 1.0f, 1e-5f) << "middle ray on the heading";
    for (int t = 0; t < 4; ++t) {
        // Each triangle runs centre, next ray, this ray, the first being 5, 1, 0. Swapping the
        // last two would turn its face to the other side.
        EXPECT_EQ(mesh.indices[size_t(t) * 3 + 0], 5u);
        EXPECT_EQ(mesh.indices[size_t(t) * 3 + 1], uint32_t(t + 1));
        EXPECT_EQ(mesh.indices[size_t(t) * 3 + 2], uint32_t(t));
    }
    EXPECT_TRUE(mesh.Validate());
    EXPECT_GT(mesh.GetBounds().extents.x, 0.5f) << "bounds follow the refill, so the fan is not culled";
}

TEST_F(RadarFan, OffsetAngleTurnsTheFanAndResolutionOneIsOneTriangle) {
    radar_->offsetAngle = 90.0f;  // measured the way angles grow: from +x towards +z
    radar_->fov = 60.0f;
    radar_->resolution = 1;
    radar_->radius = 1.0f;
    const Mesh& mesh = FirstFrame();
    ASSERT_EQ(mesh.vertices.size(), 3u);
    ASSERT_EQ(mesh.indices.size(), 3u);
    EXPECT_EQ(mesh.indices[0], 2u);
    EXPECT_EQ(mesh.indices[1], 1u);
    EXPECT_EQ(mesh.indices[2], 0u);
    // Heading +z is 90 degrees; turned by 90 more the fan centres on -x.
    const vec3 mid = glm::normalize(mesh.vertices[0] + mesh.vertices[1]);
    // The centre is at the origin, so the sum of the two rim points is a direction from it, half
    // way between the rays.
    EXPECT_NEAR(mid.x, -1.0f, 1e-4f);
}

TEST_F(RadarFan, WallsAndDoorsCutRaysOtherLayersDoNot) {
    struct Case {
        const char* name;
        int layer;
        bool cuts;
    };
    const Case cases[] = {
        {"wall", GameLayer::Wall, true},        {"door", GameLayer::Door, true},    {"floor", GameLayer::Floor, false},
        {"default", GameLayer::Default, false}, {"water", GameLayer::Water, false},
    };
    radar_->radius = 4.0f;
    radar_->fov = 90.0f;
    radar_->resolution = 2;  // rays at -45, 0 and +45 degrees from the heading (+z)
    // The box is 1 deep around z = 2.5, so its near face is at z = 2. It reaches only 0.5 to each
    // side, while the 45 degree rays are already at x = 2 when they get that far.
    Box("Blocker", GameLayer::Default, vec3(0.0f, 0.0f, 2.5f), vec3(1.0f, 2.0f, 1.0f));
    GameObject* blocker = W().Find("Blocker");
    bool first = true;
    for (const Case& c : cases) {
        // One box changes layer from case to case, so the layer alone can explain a different
        // result.
        blocker->SetLayer(c.layer);
        // Frame 1 builds the first fan. Two steps for each later case land on frames 3, 5, 7 and
        // 9, so the mesh read below was built with the new layer.
        if (first)
            StepFrames(1);
        else
            StepFrames(2);  // rebuilt on odd frames only
        first = false;
        const Mesh& mesh = *holder_->mesh;
        const vec3 mid = mesh.vertices[1];
        if (c.cuts) {
            EXPECT_NEAR(mid.z, 2.0f, 1e-3f) << c.name << ": the middle ray ends at the face";
            // The ray is cut at 2 of 4 units, so the uv stops half way from the centre to the rim:
            // 0.5 + 0.5 * 0.5 = 0.75.
            EXPECT_NEAR(mesh.uv[1].y, 0.5f + 2.0f / 4.0f * 0.5f, 1e-3f) << c.name << ": uv pulled in proportion";
        } else {
            // The cutting layers come first, so the floor case also shows a shortened ray
            // returning to its full length.
            EXPECT_NEAR(mid.z, 4.0f, 1e-3f) << c.name << " does not block sight";
            EXPECT_NEAR(mesh.uv[1].y, 1.0f, 1e-3f) << c.name;
        }
        EXPECT_NEAR(glm::length(mesh.vertices[0]), 4.0f, 1e-3f) << c.name << ": side rays miss the box";
        EXPECT_NEAR(glm::length(mesh.vertices[2]), 4.0f, 1e-3f) << c.name;
    }
}

TEST_F(RadarFan, RebuildsOnOddFramesAndClearsWhenTheTargetGoes) {
    radar_->radius = 1.0f;
    radar_->resolution = 2;
    StepFrames(1);
    // Held across the later frames: the fan is refilled in this same Mesh, so the revisions can be
    // compared.
    const Mesh& mesh = *holder_->mesh;
    const uint64_t r1 = mesh.Revision();
    seeker_->GetTransform().SetPosition(vec3(3.0f, 0.0f, 0.0f));
    StepFrames(1);
    EXPECT_EQ(mesh.Revision(), r1) << "even frames keep the last fan";
    // The last vertex is the centre, so its x tells where the seeker was at the latest rebuild.
    EXPECT_NEAR(mesh.vertices.back().x, 0.0f, 1e-6f);
    StepFrames(1);
    EXPECT_NEAR(mesh.vertices.back().x, 3.0f, 1e-6f);
    EXPECT_EQ(radar_->frameCount, 3);

    W().Destroy(seeker_);
    // These are frames 4 and 5, one even and one odd, so a rebuild frame is included.
    StepFrames(2);
    EXPECT_TRUE(mesh.vertices.empty()) << "no stale fan once the seeker is gone";
}

}  // namespace
}  // namespace hideout
