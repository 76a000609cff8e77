/*
 * Drives a capsule-shaped CharacterController against a floor, walls, steps and ramps and checks
 * where it ends up. Some tests call Move directly with a fixed offset per call, others let a
 * Walker component call SimpleMove with a speed while the world steps. Expected positions come
 * from the geometry: the capsule's radius is 0.25 and its base is at the object's position, so a
 * wall face at x = 1 stops it near x = 0.75. Direct moves also carry a small downward part, which
 * keeps the capsule pressed to the ground, so most tests settle it first.
 */
#include <cmath>

#include "physics_fixture.h"

namespace hideout::test {
namespace {

// Calls SimpleMove every frame, as a player controller does.
class Walker : public Component {
public:
    // In units per second, unlike the offsets given to Move.
    vec3 speed{0.0f};
    // Has to be set before the next frame, because Update uses it without a check.
    CharacterController* cc = nullptr;
    void Update() override { cc->SimpleMove(speed); }
};

class CharacterControllerTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        W().layers.Define(8, "Player");
        W().layers.Define(9, "Wall");
        Floor();
    }
    // A capsule 0.8 high, radius 0.25, standing on the floor at `pos`.
    CharacterController* Character(vec3 pos) {
        GameObject* g = Create("Hider");
        g->SetLayer(8);
        g->GetTransform().SetPosition(pos);
        auto* cc = g->AddComponent<CharacterController>();
        // Half the height, so the capsule's lowest point is at the object's position and Pos(cc).y
        // reads as the height of its feet.
        cc->center = vec3(0, 0.4f, 0);
        cc->height = 0.8f;
        cc->radius = 0.25f;
        return cc;
    }
    BoxCollider* Wall(vec3 pos, vec3 size) { return Box("Wall", pos, size, 9); }
    // Settles onto the ground with small gravity moves.
    void Settle(CharacterController* cc) {
        // Goes down by 1.5 at most, so it suits a character that starts on or just above its
        // ground.
        for (int i = 0; i < 30; ++i) cc->Move(vec3(0, -0.05f, 0));
    }
    vec3 Pos(CharacterController* cc) { return cc->GetTransform().Position(); }
};

TEST_F(CharacterControllerTest, FallsLandsAndStaysGroundedWithSimpleMove) {
    CharacterController* cc = Character(vec3(0, 2, 0));
    auto* walker = cc->GetGameObject()->AddComponent<Walker>();
    walker->cc = cc;
    // Checked in mid-fall first, so that the landing below is a real change of state and not the
    // starting value.
    StepSeconds(0.1);
    EXPECT_FALSE(cc->isGrounded);
    EXPECT_LT(Pos(cc).y, 2.0f);
    EXPECT_LT(cc->velocity.y, 0.0f);
    StepSeconds(1.5);
    EXPECT_TRUE(cc->isGrounded);
    EXPECT_NEAR(Pos(cc).y, cc->skinWidth, 0.02f);  // rests a skin width above the floor
    EXPECT_TRUE(Any(cc->collisionFlags & CollisionFlags::Below));
    walker->speed = vec3(2, 0, 0);
    StepSeconds(1.0);
    EXPECT_TRUE(cc->isGrounded);
    // One second at 2 units per second.
    EXPECT_NEAR(Pos(cc).x, 2.0f, 0.1f);
    EXPECT_NEAR(cc->velocity.x, 2.0f, 0.05f);
    EXPECT_NEAR(Pos(cc).y, cc->skinWidth, 0.02f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWallItMeetsAtAnAngle) {
    Wall(vec3(1.5f, 1, 0), vec3(1, 2, 20));  // face at x = 1
    CharacterController* cc = Character(vec3(0, 0, 0));
    Settle(cc);
    CollisionFlags flags = CollisionFlags::None;
    // Only the flags of the last move are kept, so the wall has to be reported while sliding along
    // it and not just on first contact.
    for (int i = 0; i < 20; ++i) flags = cc->Move(vec3(0.2f, -0.01f, 0.2f));
    const vec3 p = Pos(cc);
    // The two bounds pin the capsule to the wall: its centre may not pass 0.75, and may stay back
    // by no more than the skin width and a little slack.
    EXPECT_LE(p.x, 1.0f - 0.25f + 1e-3f);
    EXPECT_GT(p.x, 1.0f - 0.25f - cc->skinWidth - 0.02f);
    // Twenty moves of 0.2 along z add up to 4, so meeting the wall costs none of that part.
    EXPECT_NEAR(p.z, 4.0f, 0.05f) << "the move along the wall is kept";
    EXPECT_TRUE(Any(flags & CollisionFlags::Sides));
    EXPECT_TRUE(cc->isGrounded);
}

// Both characters get the same 30 moves of 0.1 towards an edge at z = 2, and stepOffset is left at
// its default, so the height of the edge alone decides. The low one ends on top at 0.2 plus the
// skin width; the high one stops with its centre a radius short, at 1.75.
TEST_F(CharacterControllerTest, ClimbsAStepBelowStepOffsetButNotAHigherOne) {
    Box("Step", vec3(0, 0.1f, 3), vec3(4, 0.2f, 2));     // top at 0.2, from z = 2
    Box("Ledge", vec3(10, 0.25f, 3), vec3(4, 0.5f, 2));  // top at 0.5
    CharacterController* low = Character(vec3(0, 0, 0));
    Settle(low);
    for (int i = 0; i < 30; ++i) low->Move(vec3(0, -0.02f, 0.1f));
    EXPECT_GT(Pos(low).z, 2.5f);
    EXPECT_NEAR(Pos(low).y, 0.2f + low->skinWidth, 0.03f);
    EXPECT_TRUE(low->isGrounded);

    CharacterController* high = Character(vec3(10, 0, 0));
    Settle(high);
    for (int i = 0; i < 30; ++i) high->Move(vec3(0, -0.02f, 0.1f));
    EXPECT_LT(Pos(high).z, 2.0f - 0.25f + 1e-3f);
    EXPECT_LT(Pos(high).y, 0.15f);
}

TEST_F(CharacterControllerTest, SlopeLimitDecidesWhichRampsItWalksUp) {
    // Two ramps rising along +z from z = 2, as rotated boxes.
    auto ramp = [&](float x, float degrees) {
        BoxCollider* b = Box("Ramp", vec3(x, 0, 2), vec3(2, 0.2f, 20));
        b->GetTransform().SetEulerAngles(vec3(-degrees, 0, 0));  // front edge down, far end up
        // The box turns about its centre, so it is moved half its length, 10, along its own turned
        // z axis. That keeps the middle of its front end at z = 2 for any angle.
        b->GetTransform().SetPosition(vec3(x, 0, 2) + b->GetTransform().Rotation() * vec3(0, 0, 10));
    };
    ramp(0, 30);
    ramp(10, 60);
    CharacterController* gentle = Character(vec3(0, 0, 0));
    CharacterController* steep = Character(vec3(10, 0, 0));
    Settle(gentle);
    Settle(steep);
    for (int i = 0; i < 40; ++i) {
        gentle->Move(vec3(0, -0.05f, 0.1f));
        steep->Move(vec3(0, -0.05f, 0.1f));
    }
    EXPECT_GT(Pos(gentle).y, 0.8f) << "walked up the 30 degree ramp";
    EXPECT_LT(Pos(steep).y, 0.5f) << "stopped by the 60 degree ramp";
    EXPECT_LT(Pos(steep).z, 2.5f);
    // Walking back down the gentle ramp keeps the mover on the ground every frame.
    int airborne = 0;
    for (int i = 0; i < 15; ++i) {
        // A move back by 0.1 lowers the 30 degree ramp by 0.1 * tan 30, about 0.058, while only
        // 0.01 down is asked for. The mover has to follow the ground by itself to stay grounded.
        gentle->Move(vec3(0, -0.01f, -0.1f));
        airborne += !gentle->isGrounded;
    }
    EXPECT_EQ(airborne, 0);
    EXPECT_LT(Pos(gentle).y, 0.5f);
}

TEST_F(CharacterControllerTest, NeverTunnelsThroughAThinWallAtSpeedUnlessTheLayersIgnoreEachOther) {
    Wall(vec3(0, 1, 5), vec3(10, 2, 0.2f));  // 0.2 thick, near face at z = 4.9
    CharacterController* cc = Character(vec3(0, 0, 0));
    auto* walker = cc->GetGameObject()->AddComponent<Walker>();
    walker->cc = cc;
    walker->speed = vec3(0, 0, 10);  // 1 unit per 0.1 s frame
    // Each frame's move is five times the wall's thickness, so a check of the end position alone
    // would jump over it. The centre has to stop a radius before the near face, at 4.65.
    for (int i = 0; i < 20; ++i) W().Step(0.1);
    EXPECT_LT(Pos(cc).z, 4.9f - 0.25f + 1e-3f);
    EXPECT_GT(Pos(cc).z, 4.5f);

    P().IgnoreLayerCollision(8, 9);
    for (int i = 0; i < 10; ++i) W().Step(0.1);
    EXPECT_GT(Pos(cc).z, 8.0f) << "passes the wall once Player ignores Wall";

    P().IgnoreLayerCollision(8, 9, false);
    // Now on the far side, whose face is at z = 5.1, so the centre may not come closer than 5.35.
    walker->speed = vec3(0, 0, -10);
    for (int i = 0; i < 20; ++i) W().Step(0.1);
    EXPECT_GT(Pos(cc).z, 5.1f + 0.25f - 1e-3f) << "blocked again from the other side";
}

TEST_F(CharacterControllerTest, IgnoresTriggersAndItsOwnHierarchy) {
    CharacterController* cc = Character(vec3(0, 0, 0));
    GameObject* sensor = Create("Sensor", &cc->GetTransform());
    // Centred on the character's feet with radius 1, this sphere reaches into the floor and past
    // the capsule on all sides, so the mover would be stuck if it counted its own children.
    auto* own = sensor->AddComponent<SphereCollider>();
    own->radius = 1.0f;  // solid, but part of the character
    Box("Zone", vec3(0, 1, 3), vec3(4, 2, 1), 0, true);
    Settle(cc);
    for (int i = 0; i < 10; ++i) cc->Move(vec3(0, -0.01f, 0.5f));
    // Ten moves of 0.5 make exactly 5, so neither the zone, which spans z = 2.5 to 3.5, nor the
    // child held it back at all.
    EXPECT_NEAR(Pos(cc).z, 5.0f, 1e-3f);
    // Queries see the moved mover and its child at once.
    EXPECT_TRUE(P().CheckSphere(vec3(0, 0.4f, 5), 0.01f, 1u << 8));
    // The child's sphere now reaches from z = 4 to 6. No frame has run since the moves, so the
    // query has to pick up the new position by itself.
    EXPECT_TRUE(P().CheckSphere(vec3(0, 0, 5.9f), 0.01f, 1u << 0));
}

TEST_F(CharacterControllerTest, RecoversFromStartingInsideAWallAndIgnoresBadMoves) {
    CharacterController* cc = Character(vec3(0, 0, 0));
    Settle(cc);
    // The near face is at z = 0.2 and the capsule reaches 0.25, so it starts 0.05 deep inside the
    // wall.
    Wall(vec3(0, 1, 0.4f), vec3(4, 2, 0.4f));  // overlaps the capsule's front
    cc->Move(vec3(0, -0.01f, -0.1f));
    EXPECT_LT(Pos(cc).z, 0.2f - 0.25f + 1e-3f);
    const int before = Log::ProblemCount();
    const vec3 at = Pos(cc);
    // A move that is not a number is reported and dropped as a whole; the position has to stay
    // exactly as it was, hence the comparison without tolerance.
    cc->Move(vec3(std::nanf(""), 0, 0));
    EXPECT_EQ(Log::ProblemCount(), before + 1);
    EXPECT_EQ(Pos(cc), at);
    cc->SetEnabled(false);
    cc->Move(vec3(1, 0, 0));
    EXPECT_EQ(Log::ProblemCount(), before + 2);
    EXPECT_EQ(Pos(cc), at);

    // A NaN position is reported once (by the collider and by the mover), not on every frame's
    // move, and moving works again once the position is finite.
    cc->SetEnabled(true);
    cc->GetTransform().SetPosition(vec3(std::nanf(""), 0, 0));
    // Five moves add only two problems to the count, one from each reporter.
    for (int i = 0; i < 5; ++i) cc->Move(vec3(0.1f, -0.01f, 0));
    EXPECT_EQ(Log::ProblemCount(), before + 4);
    // A finite position also rearms the report, which is why the next bad position counts two
    // more.
    cc->GetTransform().SetPosition(at);
    cc->Move(vec3(0, -0.01f, -0.5f));
    EXPECT_LT(Pos(cc).z, at.z - 0.4f);
    cc->GetTransform().SetPosition(vec3(0, std::nanf(""), 0));
    cc->Move(vec3(0.1f, 0, 0));
    EXPECT_EQ(Log::ProblemCount(), before + 6) << "a new fault is reported again";
}

}  // namespace
}  // namespace hideout::test
