// The radar views of a seeking unit: their shapes, how walls cut them, when they cast again, who
// they see, unusable layout values, and the fan drawn on the software GL driver.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "game/alternative/core/layer_utils.h"
#include "game/alternative/units/circle_radar_view.h"
#include "game/alternative/units/radar_view.h"
#include "support/gl_test_world.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

using alt::BaseRadarView;
using alt::CircleRadarView;
using alt::RadarView;
using alt::AltLayer::Victim;
using alt::AltLayer::Wall;

// Above 0 when the triangle's front face (the winding of the engine's up-facing plane) looks up.
float UpFacing(const Mesh& m, size_t t) {
    // Each run of three indices picks one triangle's corners, and the order of the corners decides
    // the sign of the result.
    const vec3 a = m.vertices[m.indices[t * 3]], b = m.vertices[m.indices[t * 3 + 1]],
               c = m.vertices[m.indices[t * 3 + 2]];
    // Only the sign matters: for (0,0,0), (0,0,1), (1,0,0) the y of the cross product is 1 * 1 - 0
    // * 0 = 1, and swapping the last two corners gives -1. A triangle without area gives 0, so the
    // strict checks against 0 reject it too.
    return glm::cross(b - a, c - a).y;
}

// Gives each test a world with one unit, and helpers that hang views on that unit and put
// obstacles and victims around it. The expected positions take the unit to stand at the origin,
// looking along +z, until a test moves it.
class RadarViewTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        alt::LayerUtils::DefineLayers(W());
        unit_ = Create("Seeker");
    }

    // A view on a child of the unit, drawn by a holder on the same object.
    template <class V, class... Args>
    V* AddView(Args... args) {
        // Being a child of the unit, the view follows when a test moves or turns the unit; the
        // tests never move the view itself.
        GameObject* o = Create("Radar", &unit_->GetTransform());
        // The filter and renderer have to be there before the view, which builds its mesh and
        // hands it to the filter as soon as it is added, without waiting for a frame.
        o->AddComponent<MeshFilter>();
        o->AddComponent<MeshRenderer>();
        return o->AddComponent<V>(args...);
    }

    // The size is the full extent, so the near face lies half a depth before the position: a box
    // at z = 2.1 that is 0.2 deep stops a ray from the origin at z = 2.0.
    GameObject* Box(const char* name, int layer, vec3 position, vec3 size) {
        GameObject* o = Create(name);
        o->SetLayer(layer);
        o->GetTransform().SetPosition(position);
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    }

    GameObject* Hider(vec3 position, float radius = 0.3f) {
        GameObject* o = Create("Hider");
        o->SetLayer(Victim);
        o->GetTransform().SetPosition(position);
        o->AddComponent<CapsuleCollider>()->radius = radius;
        return o;
    }

    // The tolerance applies to the distance between the two points, not to each coordinate on its
    // own.
    static void ExpectNear(vec3 got, vec3 want, const std::string& what) {
        EXPECT_NEAR(glm::distance(got, want), 0.0f, 1e-4f)
            << what << ": (" << got.x << ", " << got.y << ", " << got.z << ")";
    }

    // Replaced by each SetUp, so a test that restarts the fixture must not keep the old pointer.
    GameObject* unit_ = nullptr;
};

TEST_F(RadarViewTest, TheFanAndTheDiscAreBuiltFacingUpWithTheirRaysWhereTheyShouldBe) {
    // The first value is half the width of the far edge, which runs from x = -2 to x = 2; the
    // second is the depth.
    RadarView* fan = AddView<RadarView>(vec2(2.0f, 4.0f));
    // Four segments put the rays 90 degrees apart, which makes the rim points easy to state
    // exactly.
    CircleRadarView* disc = AddView<CircleRadarView>(3.0f, 4);
    ASSERT_TRUE(fan->IsBuilt() && disc->IsBuilt()) << "built when first enabled";
    const Mesh& f = *fan->GetMesh();
    const Mesh& d = *disc->GetMesh();
    EXPECT_EQ(fan->GetGameObject()->GetComponent<MeshFilter>()->mesh, fan->GetMesh()) << "handed to the holder";

    // The apex and nine rays, with a triangle between each two neighbouring rays: 1 + 9 vertices
    // and 8 triangles.
    ASSERT_EQ(f.vertices.size(), 10u);
    ASSERT_EQ(f.indices.size(), 8u * 3u);
    ExpectNear(f.vertices[0], vec3(0.0f), "apex");
    ExpectNear(f.vertices[1], vec3(-2.0f, 0.0f, 4.0f), "left end of the far edge");
    ExpectNear(f.vertices[5], vec3(0.0f, 0.0f, 4.0f), "middle ray");
    ExpectNear(f.vertices[9], vec3(2.0f, 0.0f, 4.0f), "right end");
    // The texture spans the fan's bounding rectangle: u goes from 0 at the left end to 1 at the
    // right, v from 0 at the apex to 1 at the far edge.
    EXPECT_EQ(f.uv[0], vec2(0.5f, 0.0f));
    EXPECT_EQ(f.uv[1], vec2(0.0f, 1.0f));
    EXPECT_EQ(f.uv[9], vec2(1.0f, 1.0f));

    ASSERT_EQ(d.vertices.size(), 5u);
    ASSERT_EQ(d.indices.size(), 4u * 3u) << "one triangle a segment, the last closing the disc";
    ExpectNear(d.vertices[1], vec3(0.0f, 0.0f, 3.0f), "first ray straight ahead");
    ExpectNear(d.vertices[2], vec3(3.0f, 0.0f, 0.0f), "the next turned onto +x");
    // The last triangle is centre, ray 4, ray 1. It reuses the first rim vertex instead of adding
    // a copy, which is why four segments need only 5 vertices.
    EXPECT_EQ(d.indices[9], 0u);
    EXPECT_EQ(d.indices[10], 4u);
    EXPECT_EQ(d.indices[11], 1u);
    // The disc's texture is centred on (0.5, 0.5) and its radius covers half of it, so the rim
    // point at x = 3 gets u = 0.5 + 3 / 6 = 1.
    EXPECT_NEAR(d.uv[2].x, 1.0f, 1e-6f);
    EXPECT_NEAR(d.uv[2].y, 0.5f, 1e-6f);

    for (size_t t = 0; t < f.TriangleCount(); ++t) EXPECT_GT(UpFacing(f, t), 0.0f) << "fan triangle " << t;
    for (size_t t = 0; t < d.TriangleCount(); ++t) EXPECT_GT(UpFacing(d, t), 0.0f) << "disc triangle " << t;
}

TEST_F(RadarViewTest, AWallCutsTheRaysItStopsAndTheShapeComesBackWhenItGoes) {
    // Off the origin, world and local coordinates differ, so the checks below also prove that the
    // clipped vertices are local: the wall's near face at world z = 1.0 must come out as z = 2.0.
    unit_->GetTransform().SetPosition(vec3(3.0f, 0.0f, -1.0f));
    RadarView* fan = AddView<RadarView>();
    StepFrames(4);
    EXPECT_EQ(fan->LinecastCount(), 0u) << "nothing around: the full fan stands and no ray is cast";

    // Only the middle ray meets it, 2 units out.
    GameObject* wall = Box("Wall", Wall, vec3(3.0f, 0.0f, 1.1f), vec3(0.4f, 2.0f, 0.2f));
    const uint64_t revision = fan->GetMesh()->Revision();
    // Called directly, the update does not depend on which frames the view takes its turn in.
    fan->UpdateClipping();
    ExpectNear(fan->ClippedVertices()[5], vec3(0.0f, 0.0f, 2.0f), "the middle ray ends at the wall");
    EXPECT_NEAR(fan->ClippedUvs()[5].x, 0.5f, 1e-5f);
    // A cut ray keeps its u and gets a v in proportion to the depth left, here 2 / 4.5 = 0.444, so
    // the texture is cut off rather than squeezed.
    EXPECT_NEAR(fan->ClippedUvs()[5].y, 2.0f / 4.5f, 1e-5f);
    EXPECT_NEAR(fan->LinecastDistances()[5], 2.0f, 1e-4f);
    // The direct neighbours of the middle ray and both ends. A distance of 0 marks a ray that was
    // not cut, not a hit at the origin.
    for (int i : {1, 4, 6, 9}) {
        ExpectNear(fan->ClippedVertices()[size_t(i)], fan->Vertices()[size_t(i)], "ray " + std::to_string(i));
        EXPECT_EQ(fan->LinecastDistances()[size_t(i)], 0.0f) << "ray " << i;
    }
    // The view rewrites this mesh in place, so the reference also shows the restored shape further
    // down.
    const Mesh& mesh = *fan->GetMesh();
    EXPECT_GT(mesh.Revision(), revision) << "the mesh was rewritten";
    ExpectNear(mesh.vertices[5], vec3(0.0f, 0.0f, 2.0f), "the drawn mesh");
    EXPECT_NEAR(mesh.uv[5].y, 2.0f / 4.5f, 1e-5f);

    W().Destroy(wall);
    const uint64_t casts = fan->LinecastCount();
    fan->UpdateClipping();
    // Nothing is left in the area, yet the view has to cast its nine rays once more, or the old
    // cut would stay in the mesh.
    EXPECT_EQ(fan->LinecastCount(), casts + 9) << "the update after the wall went casts every ray";
    ExpectNear(mesh.vertices[5], vec3(0.0f, 0.0f, 4.5f), "and restores the middle ray");
    EXPECT_EQ(mesh.uv[5], vec2(0.5f, 1.0f));
    fan->UpdateClipping();
    EXPECT_EQ(fan->LinecastCount(), casts + 9) << "then the area is clear and nothing is cut: no more casts";
}

TEST_F(RadarViewTest, TheDiscIsCutByAWallAllAround) {
    // Eight segments are 45 degrees apart, so ray 5 is turned by 4 * 45 = 180 degrees.
    CircleRadarView* disc = AddView<CircleRadarView>(3.0f, 8);
    // Behind the unit: the ray straight back (index 5) ends at 1.5.
    Box("Wall", Wall, vec3(0.0f, 0.0f, -1.6f), vec3(0.6f, 2.0f, 0.2f));
    disc->UpdateClipping();
    ExpectNear(disc->ClippedVertices()[5], vec3(0.0f, 0.0f, -1.5f), "ray straight back");
    // v falls with z over the whole diameter: 0.5 - 1.5 / 6 = 0.25.
    EXPECT_NEAR(disc->ClippedUvs()[5].y, 0.5f - 0.25f, 1e-4f);
    EXPECT_EQ(disc->ClippedUvs()[0], vec2(0.5f, 0.5f));
    ExpectNear(disc->ClippedVertices()[1], vec3(0.0f, 0.0f, 3.0f), "ray ahead, not cut");
}

// A wall resized where it stands reaches the collision world at the next physics step: the first
// update after that step casts again and cuts the fan by the new size.
TEST_F(RadarViewTest, AWallResizedInPlaceCutsTheFanOnceThePhysicsWorldHasIt) {
    RadarView* fan = AddView<RadarView>();
    GameObject* wall = Box("Wall", Wall, vec3(0.0f, 0.0f, 2.1f), vec3(0.4f, 2.0f, 0.2f));
    // Counts the cut rays, relying on the distance being 0 for rays that reach their full length.
    auto cut = [&] {
        int n = 0;
        for (float d : fan->LinecastDistances()) n += d > 0.0f;
        return n;
    };
    fan->UpdateClipping();
    const int narrow = cut();
    // Without a cut to begin with, the comparison at the end would not show that an existing cut
    // was widened.
    ASSERT_GT(narrow, 0);
    wall->GetComponent<BoxCollider>()->size = vec3(3.0f, 2.0f, 0.2f);
    StepFrames(3);  // a physics step among them takes the new size
    fan->UpdateClipping();
    EXPECT_GT(cut(), narrow) << "the wider wall cuts more rays";
}

// What the view casts again for, with a wall cutting it, and when that redraws it.
TEST_F(RadarViewTest, ItCastsAgainOnlyWhenItsPoseOrAnObstacleInItsAreaChanged) {
    RadarView* fan = AddView<RadarView>();
    GameObject* wall = Box("Wall", Wall, vec3(0.0f, 0.0f, 2.1f), vec3(1.0f, 2.0f, 0.2f));
    GameObject* far = Box("Far", Wall, vec3(20.0f, 0.0f, 0.0f), vec3(1.0f));
    // Settles the view on the first wall, so that the first case really starts with nothing
    // changed.
    fan->UpdateClipping();

    // casts tells whether the update sends out rays, redraws whether the mesh is rewritten. They
    // differ when new rays end just where the old ones did.
    struct Case {
        const char* what;
        std::function<void()> change;
        bool casts, redraws;
    };
    // The cases run in order on one world and each builds on the state the last one left; the one
    // that destroys the wall must stay last. Turned by 30 or by -30 degrees, the wall has the same
    // bounds, 1.0 * 0.866 + 0.2 * 0.5 = 0.966 wide, so comparing bounds alone would miss that
    // turn.
    const Case cases[] = {
        {"nothing moves", [] {}, false, false},
        {"a collider outside the area moves", [&] { far->GetTransform().SetPosition(vec3(21.0f, 0.0f, 0.0f)); }, false,
         false},
        {"the unit turns", [&] { unit_->GetTransform().SetEulerAngles(vec3(0.0f, 5.0f, 0.0f)); }, true, true},
        {"the unit stands still again", [] {}, false, false},
        {"the unit rises, the wall still as near", [&] { unit_->GetTransform().SetPosition(vec3(0.0f, 0.5f, 0.0f)); },
         true, false},
        {"the wall moves", [&] { wall->GetTransform().SetPosition(vec3(0.0f, 0.0f, 2.6f)); }, true, true},
        {"the wall turns in place", [&] { wall->GetTransform().SetEulerAngles(vec3(0.0f, 30.0f, 0.0f)); }, true, true},
        {"it turns the other way (the same box around it)",
         [&] { wall->GetTransform().SetEulerAngles(vec3(0.0f, -30.0f, 0.0f)); }, true, true},
        {"the wall grows",
         [&] {
             wall->GetComponent<BoxCollider>()->size = vec3(3.0f, 2.0f, 0.2f);
             // Without this the new size would not have reached the collision world when the
             // update below looks for changes.
             Physics::Get(W()).SyncTransforms();  // as the frame's physics step would
         },
         true, true},
        {"a door comes nearer",
         [&] { Box("Door", alt::AltLayer::Door, vec3(0.6f, 0.0f, 1.0f), vec3(0.2f, 2.0f, 0.2f)); }, true, true},
        {"the unit gets a body the rays start in", [&] { unit_->AddComponent<CapsuleCollider>(); }, false, false},
        {"the wall goes", [&] { W().Destroy(wall); }, true, true},
    };
    for (const Case& c : cases) {
        c.change();
        // Read after the change and before the update, so only what the update itself does is
        // counted.
        const uint64_t casts = fan->LinecastCount();
        const uint64_t revision = fan->GetMesh()->Revision();
        fan->UpdateClipping();
        EXPECT_EQ(fan->LinecastCount() > casts, c.casts) << c.what;
        EXPECT_EQ(fan->GetMesh()->Revision() > revision, c.redraws) << c.what;
    }
}

TEST_F(RadarViewTest, AViewUpdatesOnEveryOtherFrameAndNotWhileHidden) {
    RadarView* fan = AddView<RadarView>();
    Box("Wall", Wall, vec3(0.0f, 0.0f, 2.1f), vec3(1.0f, 2.0f, 0.2f));
    StepFrames(1);  // Start
    float yaw = 0.0f;
    for (int i = 0; i < 6; ++i) {
        // Each frame needs a new pose: a view at rest casts nothing even when it is its turn, and
        // the frames could not be told apart.
        unit_->GetTransform().SetEulerAngles(vec3(0.0f, yaw += 2.0f, 0.0f));  // something to cast for
        const uint64_t casts = fan->LinecastCount();
        StepFrames(1);
        // The count is read after the step. A view whose IsEven() is true is expected to cast when
        // this count is odd, the other kind when it is even.
        const bool odd = W().time.frameCount % 2 == 1;
        EXPECT_EQ(fan->LinecastCount() > casts, fan->IsEven() == odd) << "frame " << W().time.frameCount;
    }

    // Holding the old mesh keeps it alive, so an equal pointer later cannot be a new mesh at a
    // reused address.
    const std::shared_ptr<Mesh> mesh = fan->GetMesh();
    const vec3 cut = fan->ClippedVertices()[5];
    fan->GetGameObject()->SetActive(false);
    const uint64_t casts = fan->LinecastCount();
    // The turn would call for new casts if the view were still updated.
    unit_->GetTransform().SetEulerAngles(vec3(0.0f, 40.0f, 0.0f));
    StepFrames(4);
    EXPECT_EQ(fan->LinecastCount(), casts) << "hidden: not updated";
    fan->GetGameObject()->SetActive(true);
    EXPECT_EQ(fan->GetMesh(), mesh) << "shown again: the same mesh, not built anew";
    // No frame has run since the view was shown, so the shape is still the stored one and not yet
    // cut for the new angle.
    EXPECT_EQ(fan->ClippedVertices()[5], cut) << "with the shape it had";
}

// Who each view sees. The fan's wall stands 2 ahead, the disc's 1.5 behind.
TEST_F(RadarViewTest, AViewSeesAVictimOnItsSeeingRaysAndNotThroughWalls) {
    // disc chooses the kind of view, and wall adds an obstacle between the unit and the victim.
    struct Case {
        const char* what;
        bool disc;
        vec3 victim;
        bool wall;
        bool seen;
    };
    // A victim has a radius of 0.3, so the one at z = 5.2 begins at 4.9, past the fan's depth of
    // 4.5, and the one at z = -3.6 ends at -3.3, outside the radius of 3. The victim on ray 1
    // shows that the outermost ray shapes the fan but does not see.
    const Case cases[] = {
        {"in front of the fan", false, vec3(0.0f, 0.0f, 3.0f), false, true},
        {"in the fan off the middle, on ray 3", false, vec3(-1.0f, 0.0f, 3.6f), false, true},
        {"behind the fan", false, vec3(0.0f, 0.0f, -2.0f), false, false},
        {"beside the fan", false, vec3(4.0f, 0.0f, 2.0f), false, false},
        {"in the fan's box, only on ray 1", false, vec3(-2.3f, 0.0f, 4.3f), false, false},
        {"beyond the fan's far edge", false, vec3(0.0f, 0.0f, 5.2f), false, false},
        {"in the fan behind a wall", false, vec3(0.0f, 0.0f, 3.5f), true, false},
        {"inside the disc, behind the unit", true, vec3(0.0f, 0.0f, -2.0f), false, true},
        {"inside the disc, to the side", true, vec3(2.0f, 0.0f, 0.0f), false, true},
        {"outside the disc", true, vec3(0.0f, 0.0f, -3.6f), false, false},
        {"inside the disc behind a wall", true, vec3(0.0f, 0.0f, -2.5f), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restarts the world for each case, so no victim or wall of an earlier case can be found.
        // It also renews unit_, which AddView needs.
        TearDown();
        SetUp();
        BaseRadarView* view = c.disc ? static_cast<BaseRadarView*>(AddView<CircleRadarView>(3.0f, 8))
                                     : static_cast<BaseRadarView*>(AddView<RadarView>());
        GameObject* hider = Hider(c.victim);
        if (c.wall) Box("Wall", Wall, vec3(0.0f, 0.0f, c.disc ? -1.5f : 2.1f), vec3(c.disc ? 3.0f : 2.0f, 2.0f, 0.2f));
        StepFrames(3);  // at least one clipping update
        Collider* seen = view->GetSeenVictim();
        EXPECT_EQ(seen != nullptr, c.seen);
        if (c.seen) {
            EXPECT_EQ(seen, hider->GetComponent<CapsuleCollider>());
        }
        if (!c.wall) {
            // The count is still 0 after GetSeenVictim(), so it covers the clipping rays and not
            // the search for a victim.
            EXPECT_EQ(view->LinecastCount(), 0u) << "a victim is no obstacle";
        }
    }
}

TEST_F(RadarViewTest, UnusableLayoutValuesAreReportedAndTheDefaultsUsed) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<BaseRadarView*()> make;
        // A fan has 10 vertices whatever its size; the default disc has its centre and 10 rim
        // points. An unusable segment count that got through would show up here.
        size_t vertices;  // of the shape actually built
    };
    const Case cases[] = {
        {"a fan without width", [&] { return AddView<RadarView>(vec2(0.0f, 4.5f)); }, 10},
        {"a fan of negative depth", [&] { return AddView<RadarView>(vec2(2.5f, -1.0f)); }, 10},
        {"a fan of no number", [&] { return AddView<RadarView>(vec2(nan, 1.0f)); }, 10},
        {"a disc without radius", [&] { return AddView<CircleRadarView>(0.0f, 10); }, 11},
        {"a disc of two segments", [&] { return AddView<CircleRadarView>(3.0f, 2); }, 11},
        {"a disc of no segments", [&] { return AddView<CircleRadarView>(3.0f, -4); }, 11},
        {"a disc of a million segments", [&] { return AddView<CircleRadarView>(3.0f, 1000000); }, 11},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The position in the table names the file, so each case reads only its own log.
        const std::string path = dir.File(std::to_string(&c - cases) + ".log");
        // The log has to be open before the view is made, because the layout is checked while the
        // view is being added.
        Log::OpenFile(path);
        BaseRadarView* view = c.make();
        Log::OpenFile("");
        const std::string log = ReadAll(path);
        // The message must name both the view's object and the unit above it, so that the faulty
        // one can be found in a scene.
        EXPECT_NE(log.find("Radar view 'Radar' of 'Seeker'"), std::string::npos) << log;
        EXPECT_NE(log.find("unusable"), std::string::npos) << log;
        ASSERT_TRUE(view->IsBuilt());
        EXPECT_EQ(view->Vertices().size(), c.vertices);
        // A NaN that slipped through from the layout would show up in the vertices, even with the
        // right number of them.
        for (const vec3& v : view->Vertices()) EXPECT_TRUE(IsFinite(v));
        // Still a working view.
        Box("Wall", Wall, vec3(0.0f, 0.0f, 2.1f), vec3(1.0f, 2.0f, 0.2f));
        view->UpdateClipping();
        EXPECT_GT(view->LinecastCount(), 0u);
        // Only the view goes. The walls of earlier cases stay, all in the same place, which does
        // not disturb a check that merely asks for some casts.
        W().Destroy(view->GetGameObject());
    }
}

// --- Drawn ------------------------------------------------------------------------------------

class RadarViewRender : public GlTestWorld {
protected:
    RadarViewRender() : GlTestWorld(64, 64) {}
    void SetUp() override {
        GlTestWorld::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself before it touches the world.
        if (IsSkipped()) return;
        alt::LayerUtils::DefineLayers(*world_);
        // Straight down over (0, 0, 2), +z up the picture, 8 units across.
        camera_ = AddCamera("Main Camera", vec3(0.0f, 20.0f, 2.0f), Color(0.0f, 0.0f, 0.0f, 1.0f));
        camera_->GetTransform().SetEulerAngles(vec3(90.0f, 0.0f, 0.0f));
        camera_->orthographic = true;
        // Half the height of the picture: 8 units on 64 pixels make 8 pixels a unit.
        camera_->orthographicSize = 4.0f;
    }
    // Reads the pixel that shows a point on the ground. The point must lie in the picture, within
    // 4 units of (0, 2) along x and z, as nothing here clamps it.
    Color At(const Texture& t, float x, float z) const {
        const vec3 s = camera_->WorldToScreenPoint(vec3(x, 0.0f, z));
        return t.GetPixel(int(s.x), int(s.y));
    }
    Camera* camera_ = nullptr;
};

TEST_F(RadarViewRender, TheFanIsDrawnAheadOfTheUnitAndCutByAWall) {
    GameObject* unit = world_->CreateObject("Seeker");
    GameObject* o = world_->CreateObject("Radar", &unit->GetTransform());
    // Seen straight down without perspective, the lift does not shift the fan in the picture, so
    // At() can go on using y = 0.
    o->GetTransform().SetLocalPosition(vec3(0.0f, 0.05f, 0.0f));
    o->AddComponent<MeshFilter>();
    // Unlit yellow needs no light in the scene and fills both red and green, so either channel
    // tells the fan from the black background.
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Unlit", Color(1.0f, 1.0f, 0.0f, 1.0f)));
    o->AddComponent<RadarView>();
    // A wall across the middle 2 units ahead, with no renderer: only the fan shows.
    GameObject* wall = world_->CreateObject("Wall");
    wall->SetLayer(Wall);
    wall->GetTransform().SetPosition(vec3(0.0f, 0.5f, 2.1f));
    // The box spans y = -0.5 to 1.5, so the rays at a height of 0.05 meet it, at z = 2.0.
    wall->AddComponent<BoxCollider>()->size = vec3(1.0f, 2.0f, 0.2f);
    // A view updates on every other frame, so two steps include its turn whichever kind it is.
    world_->Step(1.0 / 60.0);
    world_->Step(1.0 / 60.0);
    const Texture t = Frame();
    ASSERT_EQ(t.Width(), 64);

    EXPECT_GT(At(t, 0.0f, 1.2f).r, 0.5f) << "ahead, before the wall";
    EXPECT_LT(At(t, 0.0f, 3.5f).r, 0.05f) << "behind the wall it is cut";
    // The line from the apex to this point is at x = 1.5 * 2 / 3.8 = 0.79 when it reaches the
    // wall, past the wall's end at 0.5.
    EXPECT_GT(At(t, 1.5f, 3.8f).g, 0.5f) << "beside the wall it reaches the far edge";
    EXPECT_LT(At(t, 0.0f, -1.0f).r, 0.05f) << "nothing behind the unit";
    EXPECT_LT(At(t, 2.4f, 1.0f).r, 0.05f) << "nothing outside the fan";
}

}  // namespace
}  // namespace hideout::test
