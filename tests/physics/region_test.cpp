#include <random>
#include <vector>

#include "physics_fixture.h"

namespace hideout::test {
namespace {

class RegionTest : public PhysicsTest {
protected:
    // A crowd of boxes, spheres and capsules on three layers, some of them triggers, and a mesh.
    std::vector<Collider*> Crowd(std::mt19937& rng) {
        std::uniform_real_distribution<float> u(-8.0f, 8.0f), s(0.2f, 1.4f);
        std::vector<Collider*> all;
        all.push_back(Floor());
        for (int i = 0; i < 90; ++i) {
            const vec3 at(u(rng), std::abs(u(rng)) * 0.2f, u(rng));
            const int layer = i % 3;
            const bool trigger = i % 7 == 0;
            if (i % 3 == 0) {
                all.push_back(Sphere("Ball", at, s(rng) * 0.5f, layer, trigger));
            } else if (i % 3 == 1) {
                BoxCollider* b = Box("Crate", at, vec3(s(rng), s(rng) * 0.5f, s(rng)), layer, trigger);
                b->GetTransform().SetEulerAngles(vec3(0, u(rng) * 11.0f, 0));
                all.push_back(b);
            } else {
                all.push_back(Capsule("Pill", at, s(rng) * 0.3f, 1.2f, layer));
            }
        }
        GameObject* ramp = Create("Ramp");
        ramp->GetTransform().SetPosition(vec3(1, 0.5f, 1));
        auto* mesh = ramp->AddComponent<MeshCollider>();
        mesh->SetMesh({{-2, -0.5f, -2}, {2, -0.5f, -2}, {2, 0.5f, 2}, {-2, 0.5f, 2}}, {0, 1, 2, 0, 2, 3});
        all.push_back(mesh);
        return all;
    }
};

void ExpectSameHit(bool regionFound, const RaycastHit& a, bool worldFound, const RaycastHit& b, const char* what) {
    ASSERT_EQ(regionFound, worldFound) << what;
    if (!worldFound) return;
    EXPECT_EQ(a.collider, b.collider) << what;
    EXPECT_EQ(a.distance, b.distance) << what;
    EXPECT_EQ(a.point, b.point) << what;
    EXPECT_EQ(a.normal, b.normal) << what;
    EXPECT_EQ(a.triangleIndex, b.triangleIndex) << what;
}

// Inside its box a region answers exactly as the world: the same nearest hit (collider, distance,
// point, normal) and the same overlapping colliders in the same order, with resting and moving
// colliders, triggers taken or not, and layer masks. Segments and shapes that reach outside the
// box are answered by the world.
TEST_F(RegionTest, RegionQueriesAnswerAsTheWorldDoes) {
    std::mt19937 rng(11);
    std::vector<Collider*> crowd = Crowd(rng);
    std::uniform_real_distribution<float> u(-8.0f, 8.0f), unit(0.0f, 1.0f), size(1.0f, 5.0f);
    PhysicsRegion region;
    int hits = 0, overlaps = 0, gathered = 0;
    for (int round = 0; round < 6; ++round) {
        StepFrames(2);  // resting colliders settle into the broadphase's fixed tree
        for (size_t i = 3; i < crowd.size(); i += 5)
            crowd[i]->GetTransform().SetPosition(vec3(u(rng), std::abs(u(rng)) * 0.2f, u(rng)));
        for (int r = 0; r < 40; ++r) {
            const vec3 centre(u(rng), unit(rng), u(rng));
            const vec3 half(size(rng), unit(rng) * 1.5f, size(rng));
            const LayerMask mask = r % 4 == 0 ? kAllLayers : (1u << uint32_t(r % 3)) | 1u;
            const auto q = r % 2 ? QueryTriggerInteraction::Ignore : QueryTriggerInteraction::Collide;
            P().GatherRegion(centre - half, centre + half, region, mask, q);
            gathered += region.Count();
            for (int k = 0; k < 12; ++k) {
                // Mostly inside the box; every fourth reaches out of it.
                const float reach = k % 4 == 3 ? 2.0f : 1.0f;
                auto inside = [&] { return centre + (vec3(unit(rng), unit(rng), unit(rng)) * 2.0f - 1.0f) * half * reach; };
                const vec3 from = inside(), to = inside();
                RaycastHit a, b;
                const bool fa = P().Linecast(region, from, to, a);
                const bool fb = P().Linecast(from, to, b, mask, q);
                ExpectSameHit(fa, a, fb, b, "linecast");
                hits += fb;

                Collider* ra[8] = {};
                Collider* rb[8] = {};
                const float radius = unit(rng) * 1.5f;
                const int na = P().OverlapSphereNonAlloc(region, from, radius, ra);
                const int nb = P().OverlapSphereNonAlloc(from, radius, rb, mask, q);
                ASSERT_EQ(na, nb) << "sphere";
                for (int i = 0; i < na; ++i) EXPECT_EQ(ra[i], rb[i]) << "sphere, collider " << i;

                const vec3 boxHalf(unit(rng) * 1.5f, 0.0f, unit(rng) * 2.0f);
                const quat turn = EulerToQuat(vec3(0, u(rng) * 20.0f, 0));
                const int ma = P().OverlapBoxNonAlloc(region, to, boxHalf, ra, turn);
                const int mb = P().OverlapBoxNonAlloc(to, boxHalf, rb, turn, mask, q);
                ASSERT_EQ(ma, mb) << "box";
                for (int i = 0; i < ma; ++i) EXPECT_EQ(ra[i], rb[i]) << "box, collider " << i;
                overlaps += nb + mb;
            }
        }
    }
    // The scene is crowded enough for the comparison to mean something.
    EXPECT_GT(hits, 600);
    EXPECT_GT(overlaps, 1500);
    EXPECT_GT(gathered, 1000);
}

// A region gathered before something moved, was destroyed or the world stepped is out of date:
// its queries go to the world and see the change.
TEST_F(RegionTest, AStaleRegionAsksTheWorld) {
    Floor();
    BoxCollider* wall = Box("Wall", vec3(0, 1, 5), vec3(4, 2, 0.5f));
    BoxCollider* crate = Box("Crate", vec3(0, 1, 3), vec3(1, 1, 1));
    PhysicsRegion region;
    const vec3 from(0, 1, 0), to(0, 1, 8);
    RaycastHit hit;

    P().GatherRegion(vec3(-5, 0, -1), vec3(5, 3, 9), region);
    ASSERT_TRUE(P().Linecast(region, from, to, hit));
    EXPECT_EQ(hit.collider, crate);

    crate->GetTransform().SetPosition(vec3(3, 1, 3));  // out of the way
    ASSERT_TRUE(P().Linecast(region, from, to, hit));
    EXPECT_EQ(hit.collider, wall);

    P().GatherRegion(vec3(-5, 0, -1), vec3(5, 3, 9), region);
    W().Destroy(wall->GetGameObject());
    StepFrames(1);
    EXPECT_FALSE(P().Linecast(region, from, to, hit)) << "the destroyed wall is not met";
    Collider* found[4] = {};
    EXPECT_EQ(P().OverlapSphereNonAlloc(region, vec3(0, 1, 5), 0.5f, found), 0);

    // A bad box is logged; the region's queries still answer, from the world.
    const int before = Log::ProblemCount();
    P().GatherRegion(vec3(1, 0, 0), vec3(-1, 0, 0), region);
    EXPECT_EQ(Log::ProblemCount(), before + 1);
    EXPECT_EQ(region.Count(), 0);
    EXPECT_EQ(P().OverlapSphereNonAlloc(region, vec3(3, 1, 3), 0.5f, found), 1);
}

}  // namespace
}  // namespace hideout::test
