#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "physics_fixture.h"

namespace hideout::test {
namespace {

class RaycastTest : public PhysicsTest {};

TEST_F(RaycastTest, RayAgainstBoxFromOutsideReportsFaceDistanceAndNormal) {
    BoxCollider* box = Box("Crate", vec3(0, 0, 5), vec3(2, 2, 2));
    struct Case {
        vec3 origin, dir;
        float distance;
        vec3 normal;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}, 4.0f, {0, 0, -1}},
        {{0, 0, 10}, {0, 0, -1}, 4.0f, {0, 0, 1}},
        {{-5, 0.5f, 5}, {1, 0, 0}, 4.0f, {-1, 0, 0}},
        {{0, 7, 5}, {0, -1, 0}, 6.0f, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(P().Raycast(c.origin, c.dir, hit)) << c.origin.x << "," << c.origin.z;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(hit.point - (c.origin + c.dir * c.distance)), 0.0f, 1e-4f);
        EXPECT_EQ(hit.collider, box);
        EXPECT_EQ(hit.transform, &box->GetTransform());
    }
    // Too short, pointing away, passing beside.
    EXPECT_FALSE(P().Raycast(vec3(0), vec3(0, 0, 1), 3.9f));
    EXPECT_FALSE(P().Raycast(vec3(0), vec3(0, 0, -1)));
    EXPECT_FALSE(P().Raycast(vec3(1.01f, 0, 0), vec3(0, 0, 1)));
}

TEST_F(RaycastTest, RayStartingInsideBoxIgnoresItButSeesWhatLiesBeyond) {
    BoxCollider* inner = Box("Room", vec3(0), vec3(4, 4, 4));
    BoxCollider* wall = Box("Wall", vec3(0, 0, 6), vec3(4, 4, 1));
    RaycastHit hit;
    ASSERT_TRUE(P().Raycast(vec3(0), vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider, wall);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
    EXPECT_FALSE(P().Raycast(vec3(0), vec3(0, 0, -1)));
    // The same ray from outside does see the room box.
    ASSERT_TRUE(P().Raycast(vec3(0, 0, -5), vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider, inner);
}

TEST_F(RaycastTest, RayStartingOnASurfaceHitsOnlyWhenItGoesIn) {
    Box("Box", vec3(0), vec3(2));
    Sphere("Ball", vec3(10, 0, 0), 1.0f);
    struct Case {
        vec3 origin, dir;
        bool hits;
    } cases[] = {
        {{1, 0, 0}, {-1, 0, 0}, true},    // box face, inwards
        {{1, 0, 0}, {1, 0, 0}, false},    // box face, outwards
        {{1, 0, 0}, {0, 0, 1}, false},    // box face, along it
        {{10, -1, 0}, {0, 1, 0}, true},   // sphere pole, inwards
        {{10, -1, 0}, {1, 0, 0}, false},  // sphere pole, tangent
        {{10, -1, 0}, {0, -1, 0}, false},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        EXPECT_EQ(P().Raycast(c.origin, c.dir, hit, 0.5f), c.hits)
            << c.origin.x << " " << c.dir.x << c.dir.y << c.dir.z;
        if (c.hits) {
            EXPECT_NEAR(hit.distance, 0.0f, 1e-5f);
        }
    }
}

TEST_F(RaycastTest, ClosestHitAmongSpheresCapsulesAndRotatedBoxes) {
    Sphere("Ball", vec3(0, 0, 10), 1.0f);
    GameObject* pill = Create("Pill");
    pill->GetTransform().SetPosition(vec3(0, 0, 6));
    auto* cap = pill->AddComponent<CapsuleCollider>();
    cap->radius = 0.5f;
    cap->height = 3.0f;
    cap->direction = 0;  // along x: the ray meets the cylinder body
    RaycastHit hit;
    ASSERT_TRUE(P().Raycast(vec3(0), vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider, cap);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
    // Ray along the capsule's axis meets the cap.
    ASSERT_TRUE(P().Raycast(vec3(-5, 0, 6), vec3(1, 0, 0), hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);

    BoxCollider* diamond = Box("Diamond", vec3(10, 0, 0), vec3(2, 2, 2));
    diamond->GetTransform().SetEulerAngles(vec3(0, 45, 0));
    ASSERT_TRUE(P().Raycast(vec3(0, 0, 0), vec3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider, diamond);
    EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(2.0f), 1e-3f);
}

// The nearest hit skips the parts of the broadphase beyond what it already hit: in a crowded
// scene, with some colliders resting (the broadphase's fixed tree) and some moving, it must name
// the same collider at the same distance as the nearest of every hit.
TEST_F(RaycastTest, NearestHitAgreesWithTheNearestOfAllHits) {
    Floor();
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-10.0f, 10.0f), s(0.2f, 1.5f);
    std::vector<Collider*> moving;
    for (int i = 0; i < 120; ++i) {
        const vec3 at(u(rng), std::abs(u(rng)) * 0.3f, u(rng));
        if (i % 3 == 0) {
            moving.push_back(Sphere("Ball", at, s(rng) * 0.5f));
        } else {
            BoxCollider* b = Box("Crate", at, vec3(s(rng), s(rng), s(rng)));
            b->GetTransform().SetEulerAngles(vec3(0, u(rng) * 9.0f, 0));
        }
    }
    int hits = 0;
    for (int round = 0; round < 4; ++round) {
        StepFrames(3);  // resting colliders move to the broadphase's fixed tree
        for (Collider* c : moving) c->GetTransform().SetPosition(vec3(u(rng), std::abs(u(rng)) * 0.3f, u(rng)));
        for (int k = 0; k < 200; ++k) {
            const vec3 from(u(rng), 2.0f + std::abs(u(rng)) * 0.2f, u(rng));
            const vec3 dir = glm::normalize(vec3(u(rng), -std::abs(u(rng)) * 0.3f, u(rng)));
            RaycastHit nearest;
            const bool found = P().Raycast(from, dir, nearest, 30.0f);
            const std::vector<RaycastHit> all = P().RaycastAll(from, dir, 30.0f);
            ASSERT_EQ(found, !all.empty());
            if (!found) continue;
            ++hits;
            EXPECT_FLOAT_EQ(nearest.distance, all.front().distance);
            if (all.size() < 2 || all[1].distance > all[0].distance) {
                EXPECT_EQ(nearest.collider, all.front().collider);
            }
        }
    }
    EXPECT_GT(hits, 400);
}

TEST_F(RaycastTest, MasksAndTriggerChoice) {
    BoxCollider* trigger = Box("Zone", vec3(0, 0, 3), vec3(2, 2, 1), 8, true);
    BoxCollider* wall = Box("Wall", vec3(0, 0, 6), vec3(2, 2, 1), 9);
    RaycastHit hit;
    ASSERT_TRUE(P().Raycast(vec3(0), vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider, trigger);  // triggers are hit by default
    ASSERT_TRUE(P().Raycast(vec3(0), vec3(0, 0, 1), hit, kInfinity, kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, wall);
    P().queriesHitTriggers = false;
    ASSERT_TRUE(P().Raycast(vec3(0), vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider, wall);
    ASSERT_TRUE(P().Raycast(vec3(0), vec3(0, 0, 1), hit, kInfinity, kAllLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, trigger);
    P().queriesHitTriggers = true;
    ASSERT_TRUE(P().Raycast(vec3(0), vec3(0, 0, 1), hit, kInfinity, 1u << 9));
    EXPECT_EQ(hit.collider, wall);
    EXPECT_FALSE(P().Raycast(vec3(0), vec3(0, 0, 1), hit, kInfinity, 1u << 10));

    auto all = P().RaycastAll(vec3(0), vec3(0, 0, 1));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, trigger);
    EXPECT_EQ(all[1].collider, wall);
    RaycastHit buf[1];
    EXPECT_EQ(P().RaycastNonAlloc(vec3(0), vec3(0, 0, 1), buf), 1);
    EXPECT_EQ(buf[0].collider, trigger);
}

TEST_F(RaycastTest, LinecastStopsAtTheSegmentEnd) {
    Box("Wall", vec3(0, 0, 5), vec3(2, 2, 1));
    RaycastHit hit;
    EXPECT_FALSE(P().Linecast(vec3(0), vec3(0, 0, 4.49f)));
    ASSERT_TRUE(P().Linecast(vec3(0), vec3(0, 0, 4.51f), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_FALSE(P().Linecast(vec3(1), vec3(1)));
}

TEST_F(RaycastTest, MeshColliderIsHitFromBothSides) {
    GameObject* g = Create("Ramp");
    g->GetTransform().SetPosition(vec3(0, 0, 5));
    auto* mc = g->AddComponent<MeshCollider>();
    mc->SetMesh({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {0, 1, 2, 0, 2, 3});
    RaycastHit hit;
    ASSERT_TRUE(P().Raycast(vec3(0.2f, 0.3f, 0), vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider, mc);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_GE(hit.triangleIndex, 0);
    ASSERT_TRUE(P().Raycast(vec3(0.2f, 0.3f, 9), vec3(0, 0, -1), hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, 1.0f, 1e-4f);
    // Scale is applied.
    g->GetTransform().SetLocalScale(vec3(3));
    EXPECT_TRUE(P().Raycast(vec3(2.5f, 0, 0), vec3(0, 0, 1)));
    // A bad index is reported and leaves the collider empty (nothing to hit, no crash).
    const int before = Log::ProblemCount();
    mc->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 7});
    EXPECT_EQ(Log::ProblemCount(), before + 1);
    EXPECT_EQ(mc->TriangleCount(), 0);
    EXPECT_FALSE(P().Raycast(vec3(0.2f, 0.3f, 0), vec3(0, 0, 1)));
}

TEST_F(RaycastTest, MovedDisabledAndDeactivatedCollidersAreSeenWithoutAsking) {
    BoxCollider* box = Box("Crate", vec3(0, 0, 5), vec3(1));
    EXPECT_TRUE(P().Raycast(vec3(0), vec3(0, 0, 1)));
    box->GetTransform().SetPosition(vec3(3, 0, 5));
    EXPECT_FALSE(P().Raycast(vec3(0), vec3(0, 0, 1)));
    EXPECT_TRUE(P().Raycast(vec3(3, 0, 0), vec3(0, 0, 1)));
    box->SetEnabled(false);
    EXPECT_FALSE(P().Raycast(vec3(3, 0, 0), vec3(0, 0, 1)));
    box->SetEnabled(true);
    EXPECT_TRUE(P().Raycast(vec3(3, 0, 0), vec3(0, 0, 1)));
    box->GetGameObject()->SetActive(false);
    EXPECT_FALSE(P().Raycast(vec3(3, 0, 0), vec3(0, 0, 1)));
    box->GetGameObject()->SetActive(true);
    // A field changed after creation is picked up before the next query.
    box->size = vec3(10, 1, 1);
    P().SyncTransforms();
    EXPECT_TRUE(P().Raycast(vec3(7, 0, 0), vec3(0, 0, 1)));
    // A parent's move carries its child collider along.
    GameObject* parent = Create("Parent");
    box->GetTransform().SetParent(&parent->GetTransform());
    parent->GetTransform().SetPosition(vec3(0, 10, 0));
    EXPECT_TRUE(P().Raycast(vec3(3, 10, 0), vec3(0, 0, 1)));
    W().Destroy(box->GetGameObject());
    EXPECT_FALSE(P().Raycast(vec3(3, 10, 0), vec3(0, 0, 1)));
    StepFrames(1);
    EXPECT_EQ(P().ColliderCount(), 0);
}

TEST_F(RaycastTest, BodyMovedByMovePositionCarriesItsChildCollidersToTheNextQuery) {
    GameObject* body = Create("Body");
    auto* rb = body->AddComponent<Rigidbody>();
    GameObject* arm = Create("Arm", &body->GetTransform());
    arm->GetTransform().SetLocalPosition(vec3(0, 0, 1));
    arm->AddComponent<SphereCollider>()->radius = 0.25f;
    BoxCollider* other = Box("Other", vec3(5, 0, 0), vec3(1));
    EXPECT_TRUE(P().CheckSphere(vec3(0, 0, 1), 0.01f));
    rb->MovePosition(vec3(0, 3, 0));  // the world was in sync: only the body's hierarchy is redone
    EXPECT_TRUE(P().CheckSphere(vec3(0, 3, 1), 0.01f));
    EXPECT_FALSE(P().CheckSphere(vec3(0, 0, 1), 0.01f));
    other->GetTransform().SetPosition(vec3(5, 3, 0));  // out of sync first, then the body moves
    rb->MoveRotation(EulerToQuat(vec3(0, 90, 0)));
    EXPECT_TRUE(P().CheckSphere(vec3(1, 3, 0), 0.01f));
    EXPECT_TRUE(P().CheckSphere(vec3(5, 3, 0), 0.01f));
    EXPECT_NEAR(glm::length(rb->Position() - vec3(0, 3, 0)), 0.0f, 1e-5f);
}

// A collider's world pose is worked out again only when something up its chain changed since the
// last sync: every kind of change, at every level, must still reach the next query.
TEST_F(RaycastTest, CollidersFollowEveryChangeAnywhereUpTheirChain) {
    GameObject* top = Create("Top");
    GameObject* middle = Create("Middle", &top->GetTransform());
    GameObject* leaf = Create("Leaf", &middle->GetTransform());
    leaf->AddComponent<SphereCollider>()->radius = 0.2f;
    GameObject* elsewhere = Create("Elsewhere");
    elsewhere->GetTransform().SetPosition(vec3(0, 0, 20));
    Box("Still", vec3(-5, 0, 0), vec3(1));
    struct Step {
        const char* what;
        std::function<void()> change;
        vec3 at;  // where the sphere is now
    } steps[] = {
        {"unchanged", [] {}, vec3(0)},
        {"the top moves", [&] { top->GetTransform().SetPosition(vec3(0, 4, 0)); }, vec3(0, 4, 0)},
        {"the middle turns", [&] {
             leaf->GetTransform().SetLocalPosition(vec3(1, 0, 0));
             middle->GetTransform().SetLocalEulerAngles(vec3(0, 90, 0));
         },
         vec3(0, 4, -1)},
        {"the top scales", [&] { top->GetTransform().SetLocalScale(vec3(2)); }, vec3(0, 4, -2)},
        {"the middle moves to another parent", [&] { middle->GetTransform().SetParent(&elsewhere->GetTransform(), false); },
         vec3(0, 0, 19)},
        {"the old parent moves (no longer its chain)", [&] { top->GetTransform().SetPosition(vec3(9, 9, 9)); },
         vec3(0, 0, 19)},
        {"the new parent moves", [&] { elsewhere->GetTransform().SetPosition(vec3(3, 0, 20)); }, vec3(3, 0, 19)},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        st.change();
        EXPECT_TRUE(P().CheckSphere(st.at, 0.05f));
        EXPECT_TRUE(P().CheckSphere(vec3(-5, 0, 0), 0.05f)) << "a collider whose chain did not change stays";
        StepFrames(1);
        EXPECT_TRUE(P().CheckSphere(st.at, 0.05f)) << "and after a physics step";
    }
}

// A query brings in the colliders whose chains changed; a shape field changed on a collider that
// did not move is brought in by its next move, the next physics step or SyncTransforms().
TEST_F(RaycastTest, ShapeFieldChangesArriveWithTheirMoveOrTheNextStep) {
    BoxCollider* still = Box("Still", vec3(0, 0, 5), vec3(1));
    BoxCollider* mover = Box("Mover", vec3(20, 0, 5), vec3(1));
    GameObject* bystander = Create("Bystander");
    EXPECT_FALSE(P().Raycast(vec3(4, 0, 0), vec3(0, 0, 1)));
    still->size = vec3(10, 1, 1);
    StepFrames(3);  // at least one physics step
    EXPECT_TRUE(P().Raycast(vec3(4, 0, 0), vec3(0, 0, 1))) << "the step's sync";
    mover->size = vec3(1, 1, 10);
    mover->GetTransform().SetPosition(vec3(30, 0, 5));
    bystander->GetTransform().SetPosition(vec3(1, 0, 0));
    EXPECT_TRUE(P().Raycast(vec3(30, 0, -1), vec3(0, 0, 1), 1.5f)) << "the move brings the new size along";
    EXPECT_TRUE(P().Raycast(vec3(4, 0, 0), vec3(0, 0, 1)));
}

TEST_F(RaycastTest, BadInputIsLoggedAndHitsNothing) {
    Box("Crate", vec3(0, 0, 5), vec3(1));
    const int before = Log::ProblemCount();
    const float nan = std::nanf("");
    EXPECT_FALSE(P().Raycast(vec3(0), vec3(0)));
    EXPECT_FALSE(P().Raycast(vec3(nan, 0, 0), vec3(0, 0, 1)));
    EXPECT_FALSE(P().Raycast(vec3(0), vec3(0, 0, 1), nan));
    EXPECT_TRUE(P().OverlapSphere(vec3(nan), 1).empty());
    EXPECT_FALSE(P().CheckBox(vec3(0), vec3(-1)));
    EXPECT_EQ(Log::ProblemCount() - before, 5);
    // A collider moved to NaN is reported once and takes no part; fixing it brings it back.
    GameObject* g = Create("Lost");
    g->AddComponent<SphereCollider>();
    g->GetTransform().SetPosition(vec3(nan, 0, 0));
    EXPECT_EQ(P().OverlapSphere(vec3(0), 100).size(), 1u);  // the crate only
    StepFrames(3);
    EXPECT_EQ(Log::ProblemCount() - before, 6);
    g->GetTransform().SetPosition(vec3(0, 0, 5));
    EXPECT_EQ(P().OverlapSphere(vec3(0), 100).size(), 2u);
}

}  // namespace
}  // namespace hideout::test
