/*
 * Checks the overlap and sweep queries of the physics world against shapes whose contact points
 * can be worked out by hand. Many cases come in pairs, one that just touches and one a hair
 * further away, which fixes the rule that touching counts. One test goes below the queries and
 * compares the box against capsule routine with a slow but simple search over random shapes. The
 * rest cover meshes, layer masks, triggers, caller buffers, bounds, and colliders that come and go
 * between queries.
 */
#include <algorithm>

#include <random>

#include "engine/physics/shape_tests.h"
#include "physics_fixture.h"

namespace hideout::test {
namespace {

class OverlapTest : public PhysicsTest {
protected:
    bool Contains(const std::vector<Collider*>& v, Collider* c) { return std::find(v.begin(), v.end(), c) != v.end(); }
};

TEST_F(OverlapTest, TouchingCountsAndAHairBeyondDoesNot) {
    BoxCollider* box = Box("Box", vec3(0), vec3(2, 2, 2));  // faces at +-1
    SphereCollider* ball = Sphere("Ball", vec3(10, 0, 0), 1.0f);
    GameObject* pillObject = Create("Pill");
    pillObject->GetTransform().SetPosition(vec3(-10, 0, 0));
    // Together with its radius of 0.5, the capsule reaches up to y = 1 and out to z = 0.5, which
    // is where the cases below touch it.
    auto* pill = pillObject->AddComponent<CapsuleCollider>();  // y axis, segment y in [-0.5, 0.5]
    // The box edge cases use a 3-4-5 triangle: an offset of (0.6, 0.8) from the edge is exactly 1
    // away, so radius 1 touches and 0.999 does not.
    struct Case {
        const char* what;
        vec3 centre;
        float radius;
        Collider* target;
        bool expected;
    } spheres[] = {
        {"box face", {2, 0, 0}, 1.0f, box, true},
        {"box face, beyond", {2.001f, 0, 0}, 1.0f, box, false},
        {"box edge", {1 + 0.6f, 1 + 0.8f, 0}, 1.0f, box, true},
        {"box edge, beyond", {1 + 0.6f, 1 + 0.8f, 0}, 0.999f, box, false},
        {"sphere", {12, 0, 0}, 1.0f, ball, true},
        {"sphere, beyond", {12.001f, 0, 0}, 1.0f, ball, false},
        {"capsule side", {-10, 0.5f, 1.5f}, 1.0f, pill, true},
        {"capsule cap", {-10, 2, 0}, 1.0f, pill, true},
        {"capsule cap, beyond", {-10, 2.001f, 0}, 1.0f, pill, false},
    };
    for (const Case& c : spheres) {
        EXPECT_EQ(Contains(P().OverlapSphere(c.centre, c.radius), c.target), c.expected) << c.what;
        // The yes-or-no query has to agree with the listing one in every case, the exact contacts
        // included.
        EXPECT_EQ(P().CheckSphere(c.centre, c.radius), c.expected) << c.what;
    }
    // The rotated cases turn a box of half size 1 by 45 degrees, so its vertical edge points at
    // the target and reaches sqrt(2) from its centre. Touching the face at x = 1 therefore puts
    // the centre at 1 + sqrt(2).
    struct BoxCase {
        const char* what;
        vec3 centre, half;
        vec3 euler;
        Collider* target;
        bool expected;
    } boxes[] = {
        {"box face", {3, 0, 0}, {2, 1, 1}, {0, 0, 0}, box, true},
        {"box face, beyond", {3.001f, 0, 0}, {2, 1, 1}, {0, 0, 0}, box, false},
        {"rotated box corner", {1 + std::sqrt(2.0f), 0, 0}, {1, 1, 1}, {0, 45, 0}, box, true},
        {"rotated box corner, beyond", {1.002f + std::sqrt(2.0f), 0, 0}, {1, 1, 1}, {0, 45, 0}, box, false},
        {"sphere", {10, 0, 2}, {1, 1, 1}, {0, 0, 0}, ball, true},
        {"sphere, beyond", {10, 0, 2.001f}, {1, 1, 1}, {0, 0, 0}, ball, false},
        {"capsule", {-10, 1.5f, 0}, {1, 0.5f, 1}, {0, 0, 0}, pill, true},
        {"capsule, beyond", {-10, 1.501f, 0}, {1, 0.5f, 1}, {0, 0, 0}, pill, false},
    };
    for (const BoxCase& c : boxes) {
        const quat q = EulerToQuat(c.euler);
        EXPECT_EQ(Contains(P().OverlapBox(c.centre, c.half, q), c.target), c.expected) << c.what;
        EXPECT_EQ(P().CheckBox(c.centre, c.half, q), c.expected) << c.what;
    }
}

TEST_F(OverlapTest, FlatTurnedBoxFindsWhatItCuts) {
    // A view fan's test box: no height at all, turned to face along +x.
    BoxCollider* post = Box("Post", vec3(3, 0.5f, 0), vec3(0.2f, 2, 0.2f));
    const quat faceX = EulerToQuat(vec3(0, 90, 0));
    // The quarter turn lays the long half extent of 2 along x, so the flat box spans x = 0 to 4
    // and cuts the post at 2.9 to 3.1.
    EXPECT_TRUE(P().CheckBox(vec3(2, 0.5f, 0), vec3(0.5f, 0, 2), faceX));
    auto found = P().OverlapBox(vec3(2, 0.5f, 0), vec3(0.5f, 0, 2), faceX);
    EXPECT_TRUE(found.size() == 1 && found[0] == post);
    // With the extents swapped, it reaches only from x = 1.5 to 2.5.
    EXPECT_FALSE(P().CheckBox(vec3(2, 0.5f, 0), vec3(2, 0, 0.5f), faceX)) << "turned the other way it falls short";
    // The post ends at y = 1.5. A box without height has no thickness to make up the missing 0.1.
    EXPECT_FALSE(P().CheckBox(vec3(2, 1.6f, 0), vec3(0.5f, 0, 2), faceX)) << "above the post";
}

TEST_F(OverlapTest, CapsuleQueriesTouchLikeTheOtherShapes) {
    BoxCollider* box = Box("Box", vec3(0), vec3(2));
    SphereCollider* ball = Sphere("Ball", vec3(0, 0, 5), 1.0f);
    // The capsule's ends lie beyond the box at y = -3 and 3, so the contact comes from the middle
    // of the segment and would be missed by testing the ends alone.
    EXPECT_TRUE(P().CheckCapsule(vec3(2, -3, 0), vec3(2, 3, 0), 1.0f));  // along the face
    EXPECT_FALSE(P().CheckCapsule(vec3(2.001f, -3, 0), vec3(2.001f, 3, 0), 1.0f));
    // A capsule of zero length is a sphere; this one touches both.
    auto both = P().OverlapCapsule(vec3(0, 0, 2.5f), vec3(0, 0, 2.5f), 1.5f);
    // The box ends at z = 1 and the ball starts at z = 4, so from 2.5 both are exactly 1.5 away;
    // the next line, with 1.49, reaches neither.
    EXPECT_EQ(both.size(), 2u);
    EXPECT_EQ(P().OverlapCapsule(vec3(0, 0, 2.5f), vec3(0, 0, 2.5f), 1.49f).size(), 0u);
    // Both ends are 5 from the ball's centre and only the segment between them passes through it.
    EXPECT_EQ(P().OverlapCapsule(vec3(-5, 0, 5), vec3(5, 0, 5), 0.1f), std::vector<Collider*>{ball});
    EXPECT_EQ(P().OverlapCapsule(vec3(-5, 0, 0), vec3(5, 0, 0), 0.1f), std::vector<Collider*>{box});
}

// Box against capsule decides many cases from the ends and the middle alone; across turned boxes
// and capsules of every length it must agree with the distance found by walking the segment
// finely, wherever that distance is clearly inside or clearly outside the radius.
TEST_F(OverlapTest, BoxAgainstCapsuleAgreesWithAFineWalkAlongTheSegment) {
    using namespace physics_detail;
    // A fixed seed, so a failing case can be run again.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-3.0f, 3.0f), s(0.05f, 1.5f), angle(-180.0f, 180.0f);
    int near = 0, far = 0;
    for (int i = 0; i < 3000; ++i) {
        const Prim box = BoxPrim(vec3(u(rng), u(rng), u(rng)) * 0.4f, vec3(s(rng), s(rng), s(rng)),
                                 EulerToQuat(vec3(angle(rng), angle(rng), angle(rng))));
        const vec3 a = vec3(u(rng), u(rng), u(rng)) * 0.6f;
        // Every fifth capsule has zero length and acts as a sphere. Of the others, those with an
        // even index are cut to a fifth of the length, so short segments are covered as well as
        // long ones.
        const vec3 b = i % 5 == 0 ? a : a + vec3(u(rng), u(rng), u(rng)) * (i % 2 ? 1.0f : 0.2f);
        const float r = s(rng) * 0.5f;
        const Prim capsule = CapsuleBetween(a, b, r);
        // The reference answer: the smallest distance between the box and any of 1001 evenly
        // spaced points on the segment.
        float nearest = kInfinity;
        for (int k = 0; k <= 1000; ++k) {
            const vec3 q = a + (b - a) * (float(k) / 1000.0f);
            nearest = std::min(nearest, glm::distance(q, ClosestPoint(box, q)));
        }
        // The fine walk overshoots the true distance by at most half a step.
        const float slack = 0.5f * glm::distance(a, b) / 1000.0f + 1e-3f;
        // Cases within the slack of the radius are left undecided and count towards neither total.
        // For a segment 2 long the slack is 0.5 * 2 / 1000 + 0.001 = 0.002.
        if (nearest < r - slack) {
            ++near;
            EXPECT_TRUE(Overlap(box, capsule)) << "case " << i << ": " << nearest << " within " << r;
            // The answer must not depend on which shape is passed first.
            EXPECT_TRUE(Overlap(capsule, box)) << "case " << i;
        } else if (nearest > r + slack) {
            ++far;
            EXPECT_FALSE(Overlap(box, capsule)) << "case " << i << ": " << nearest << " beyond " << r;
        }
    }
    // Guards against an empty pass: if nearly all cases fell on one side or into the slack, the
    // checks above would prove little.
    EXPECT_GT(near, 600) << "far " << far;
    EXPECT_GT(far, 600) << "near " << near;
}

TEST_F(OverlapTest, MeshTrianglesOverlapSpheresAndBoxes) {
    GameObject* g = Create("Ground");
    auto* mc = g->AddComponent<MeshCollider>();
    // Two triangles that share a diagonal make a flat 10 x 10 square at y = 0.
    mc->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3});
    EXPECT_TRUE(P().CheckSphere(vec3(1, 0.5f, 1), 0.5f));
    EXPECT_FALSE(P().CheckSphere(vec3(1, 0.51f, 1), 0.5f));
    // The sphere is level with the square but 1 beyond its edge at x = 5, so the triangles must
    // not act like an endless plane.
    EXPECT_FALSE(P().CheckSphere(vec3(6, 0, 0), 0.9f));
    EXPECT_TRUE(P().CheckBox(vec3(0, 1, 0), vec3(1)));
    EXPECT_FALSE(P().CheckBox(vec3(0, 1.01f, 0), vec3(1)));
    // A cube of half size 1 tilted by 10 degrees reaches cos 10 + sin 10, about 1.16, below its
    // centre and misses from 1.3. At 45 degrees it reaches about 1.41 and cuts the mesh.
    EXPECT_FALSE(P().CheckBox(vec3(0, 1.3f, 0), vec3(1), EulerToQuat(vec3(0, 0, 10))));
    EXPECT_TRUE(P().CheckBox(vec3(0, 1.3f, 0), vec3(1), EulerToQuat(vec3(0, 0, 45))));
    // No frame runs after the move, so the queries have to bring the mesh's position up to date
    // themselves.
    g->GetTransform().SetPosition(vec3(0, 3, 0));
    EXPECT_FALSE(P().CheckSphere(vec3(1, 0.5f, 1), 0.5f));
    EXPECT_TRUE(P().CheckSphere(vec3(1, 3, 1), 0.1f));
}

// Three spheres that all contain or touch the origin, each on its own layer, with B as the only
// trigger.
TEST_F(OverlapTest, MasksTriggersAndCallerBuffers) {
    SphereCollider* a = Sphere("A", vec3(0), 1, 8);
    SphereCollider* b = Sphere("B", vec3(1, 0, 0), 1, 9, true);
    Sphere("C", vec3(0, 1, 0), 1, 10);
    EXPECT_EQ(P().OverlapSphere(vec3(0), 1).size(), 3u);
    EXPECT_EQ(P().OverlapSphere(vec3(0), 1, kAllLayers, QueryTriggerInteraction::Ignore).size(), 2u);
    auto only = P().OverlapSphere(vec3(0), 1, (1u << 8) | (1u << 9));
    EXPECT_TRUE(Contains(only, a) && Contains(only, b) && only.size() == 2);
    Collider* buf[2] = {nullptr, nullptr};
    // Three colliders match but the buffer holds two, so the result is the number written and not
    // the number found.
    EXPECT_EQ(P().OverlapSphereNonAlloc(vec3(0), 1, buf), 2);
    EXPECT_NE(buf[0], buf[1]);
    // The small box also reaches into B, so the mask is what leaves A alone. The result goes into
    // the first slot, over what the last query left there.
    EXPECT_EQ(P().OverlapBoxNonAlloc(vec3(0), vec3(0.1f), buf, quat(1, 0, 0, 0), 1u << 8), 1);
    EXPECT_EQ(buf[0], a);
    P().queriesHitTriggers = false;
    // The sphere reaches back to x = 1.9, which only B, ending at x = 2, can meet. With triggers
    // off by default it finds nothing, and the explicit Collide on the next line overrides that
    // default.
    EXPECT_FALSE(P().CheckSphere(vec3(2.5f, 0, 0), 0.6f));
    EXPECT_TRUE(P().CheckSphere(vec3(2.5f, 0, 0), 0.6f, kAllLayers, QueryTriggerInteraction::Collide));
}

TEST_F(OverlapTest, SphereCastSkipsWhatItStartsInAndReportsTheFirstSurface) {
    Box("Start", vec3(0), vec3(1));
    BoxCollider* wall = Box("Wall", vec3(0, 0, 10), vec3(4, 4, 1));
    RaycastHit hit;
    // The sweep starts inside the first box, which must be left out instead of being reported at
    // distance 0.
    ASSERT_TRUE(P().SphereCast(vec3(0), 0.5f, vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider, wall);
    // The distance is how far the sphere's centre travels: the wall's face is at 9.5 and the
    // radius is 0.5, which gives 9. The hit point lies on the face itself, at 9.5.
    EXPECT_NEAR(hit.distance, 9.0f, 0.02f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.01f);
    EXPECT_NEAR(hit.point.z, 9.5f, 0.02f);
    // The limit applies to the centre's travel as well, so 8.9 ends just short of the contact at
    // 9.
    EXPECT_FALSE(P().SphereCast(vec3(0), 0.5f, vec3(0, 0, 1), hit, 8.9f));
    // The wall ends at x = 2 and the sphere's side reaches only to 2.5, so it passes by.
    EXPECT_FALSE(P().SphereCast(vec3(3, 0, 0), 0.5f, vec3(0, 0, 1), hit));
}

TEST_F(OverlapTest, QueriesSeeExactlyTheCollidersTakingPartThroughChurn) {
    // Random enables, disables, deactivations and destructions over many frames.
    std::vector<SphereCollider*> all;
    for (int i = 0; i < 40; ++i) all.push_back(Sphere("S", vec3(float(i), 0, 0), 0.25f));
    // These references turn null once their object is destroyed, while the raw pointers in `all`
    // would dangle; the rounds below therefore go through the references only.
    std::vector<Ref<SphereCollider>> refs(all.begin(), all.end());
    for (int round = 0; round < 60; ++round) {
        const int i = W().random.Range(0, 40);
        if (SphereCollider* s = refs[size_t(i)].Get()) {
            switch (W().random.Range(0, 4)) {
                case 0:
                    s->SetEnabled(!s->Enabled());
                    break;
                case 1:
                    s->GetGameObject()->SetActive(!s->GetGameObject()->ActiveSelf());
                    break;
                case 2:
                    W().Destroy(s->GetGameObject());
                    break;
                default:
                    // Sets the position the sphere already has, so a move that changes nothing
                    // must not add or lose a collider.
                    s->GetTransform().SetPosition(vec3(float(i), 0, 0));
                    break;
            }
        }
        // Frames run only in some rounds, so most queries come straight after a change and have to
        // be right without waiting for a step.
        if (round % 7 == 0) StepFrames(1);
        std::vector<Collider*> expected;
        for (auto& r : refs)
            if (SphereCollider* s = r.Get(); s && s->IsActiveAndEnabled()) expected.push_back(s);
        // Centred at 20 with radius 30 it covers x = -10 to 50, so all 40 spheres are in reach and
        // only their state decides.
        auto found = P().OverlapSphere(vec3(20, 0, 0), 30.0f);
        // The query promises no order here, so both lists are sorted by address before they are
        // compared.
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(found, expected) << "round " << round;
        ASSERT_EQ(P().ColliderCount(), int(expected.size()));
    }
}

TEST_F(OverlapTest, BoundsFollowTransformAndShape) {
    BoxCollider* box = Box("Box", vec3(1, 2, 3), vec3(2, 4, 6));
    // The centre is an offset in the object's own space, so the world centre becomes 1 + 1 = 2 in
    // x.
    box->center = vec3(1, 0, 0);
    Bounds b = box->Bounds();
    EXPECT_NEAR(glm::length(b.center - vec3(2, 2, 3)), 0, 1e-5f);
    EXPECT_NEAR(glm::length(b.extents - vec3(1, 2, 3)), 0, 1e-5f);
    // Scaling stretches the offset as well as the size: the centre moves to x = 1 + 2 * 1 = 3 and
    // the half sizes double to (2, 4, 6).
    box->GetTransform().SetLocalScale(vec3(2));
    b = box->Bounds();
    EXPECT_NEAR(glm::length(b.center - vec3(3, 2, 3)), 0, 1e-5f);
    EXPECT_NEAR(glm::length(b.extents - vec3(2, 4, 6)), 0, 1e-5f);
    // The scaled box ends at x = 3 + 2 = 5, which is the nearest surface to a point further out on
    // the same axis.
    EXPECT_NEAR(glm::length(box->ClosestPoint(vec3(10, 2, 3)) - vec3(5, 2, 3)), 0, 1e-5f);
}

}  // namespace
}  // namespace hideout::test
