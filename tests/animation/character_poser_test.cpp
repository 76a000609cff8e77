#include <memory>

#include "engine/animation/animator.h"
#include "engine/animation/character_poser.h"
#include "engine/core/transform.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

// A figure like the game's: a root with Body, ArmL/ArmR and LegL/LegR below it (no Head, the
// poser skips it), an Animator with the four character states and a poser.
class CharacterPoserTest : public TestWorld {
protected:
    GameObject* root = nullptr;
    Animator* animator = nullptr;
    CharacterPoser* poser = nullptr;
    Transform* body = nullptr;
    Transform* armL = nullptr;
    Transform* armR = nullptr;
    Transform* legL = nullptr;
    Transform* legR = nullptr;

    void SetUp() override {
        TestWorld::SetUp();
        auto c = std::make_shared<AnimatorController>();
        c->AddState(0, "idle", 2.0f);
        c->AddState(0, "walk", 0.8f);
        c->AddState(0, "celebrate", 1.0f);
        c->AddState(0, "Stunned", 1.0f).motion = "caught";
        root = Create("hider");
        body = &Create("Body", &root->GetTransform())->GetTransform();
        body->SetLocalPosition({0, 1, 0});
        auto limb = [&](const char* name, vec3 at) {
            Transform* t = &Create(name, body)->GetTransform();
            t->SetLocalPosition(at);
            return t;
        };
        armL = limb("ArmL", {-0.4f, 0.3f, 0});
        armR = limb("ArmR", {0.4f, 0.3f, 0});
        legL = limb("LegL", {-0.15f, -0.5f, 0});
        legR = limb("LegR", {0.15f, -0.5f, 0});
        animator = root->AddComponent<Animator>(c);
        poser = root->AddComponent<CharacterPoser>();
    }
    void PlayAndStep(const char* state, float normalizedTime) {
        animator->Play(state, 0, normalizedTime);
        StepFrames(1, 1e-6);  // Play applies in the animation phase, the poser runs in LateUpdate
    }
    // The world direction an arm hangs along (its local -y).
    vec3 ArmDir(Transform* arm) const { return arm->Rotation() * vec3(0, -1, 0); }
};

TEST_F(CharacterPoserTest, FindsTheNamedPartsAndSkipsMissingOnes) {
    StepFrames(1);
    EXPECT_TRUE(poser->HasPart(CharacterPoser::Body));
    EXPECT_TRUE(poser->HasPart(CharacterPoser::LegR));
    EXPECT_FALSE(poser->HasPart(CharacterPoser::Head));
}

TEST_F(CharacterPoserTest, WalkSwingsLegsAgainstEachOtherAndArmsAgainstLegs) {
    PlayAndStep("walk", 0.25f);  // a quarter cycle: the widest stride
    float l = legL->LocalEulerAngles().x, r = legR->LocalEulerAngles().x;
    auto signedDeg = [](float d) { return d > 180 ? d - 360 : d; };
    EXPECT_NEAR(signedDeg(l), 35.0f, 0.5f);
    EXPECT_NEAR(signedDeg(r), -35.0f, 0.5f);
    EXPECT_LT(signedDeg(armL->LocalEulerAngles().x), -20.0f);
    EXPECT_NEAR(legL->LocalPosition().y, -0.5f, 1e-5) << "rest positions of the limbs kept";
    PlayAndStep("walk", 0.75f);
    EXPECT_NEAR(signedDeg(legL->LocalEulerAngles().x), -35.0f, 0.5f);
}

TEST_F(CharacterPoserTest, CelebrateJumpsWithArmsUpAndCaughtSlumpsWithArmsDown) {
    PlayAndStep("celebrate", 0.25f);
    EXPECT_GT(body->LocalPosition().y, 1.2f) << "in the air";
    EXPECT_GT(ArmDir(armL).y, 0.8f) << "left arm up";
    EXPECT_GT(ArmDir(armR).y, 0.8f) << "right arm up";
    EXPECT_LT(ArmDir(armL).x, 0.0f) << "raised outwards on its own side";

    PlayAndStep("Stunned", 0.0f);  // motion tag "caught"
    EXPECT_LT(body->LocalPosition().y, 1.0f);
    EXPECT_GT((body->Rotation() * kUp).z, 0.2f) << "leaning forward";
    EXPECT_LT(ArmDir(armL).y, -0.8f) << "hanging";
    EXPECT_LT(ArmDir(armR).y, -0.8f);

    poser->overrideMotion = "celebrate";
    PlayAndStep("idle", 0.25f);
    EXPECT_GT(ArmDir(armL).y, 0.8f) << "the override wins over the state";
}

TEST_F(CharacterPoserTest, CrossFadeBlendsThePoses) {
    PlayAndStep("idle", 0.0f);
    animator->CrossFade("celebrate", 0.5f, 0, 0.25f);  // 1 s fade from the 2 s idle
    StepFrames(1, 1e-6);
    float start = body->LocalPosition().y;
    StepFrames(1, 0.5);
    ASSERT_TRUE(animator->IsInTransition(0));
    float mid = body->LocalPosition().y;
    EXPECT_GT(mid, start + 0.05f);
    EXPECT_LT(mid, 1.0f + 0.35f - 0.05f) << "not yet the full jump";
}

// Only what a pose moves is written, so the parts left where they were keep their change stamps
// (what physics and the like compare to skip work). Nothing else in this world moves a transform,
// so the global change count tells how many writes a frame made.
TEST_F(CharacterPoserTest, OnlyThePartsThatMoveAreWritten) {
    struct Case {
        const char* state;
        uint64_t writes;
    } cases[] = {
        {"walk", 6},     // the body's bob and turn, the four limbs' swing; no limb position
        {"Stunned", 1},  // caught: only the body's sway
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        PlayAndStep(c.state, 0.1f);
        const uint64_t before = Transform::Epoch();
        const vec3 legAt = legL->LocalPosition();
        PlayAndStep(c.state, 0.2f);
        EXPECT_EQ(Transform::Epoch() - before, c.writes);
        EXPECT_EQ(legL->LocalPosition(), legAt);
    }
}

// The animator is found once, but a replacement is followed when the first one goes.
TEST_F(CharacterPoserTest, FollowsANewAnimatorWhenTheFirstIsDestroyed) {
    PlayAndStep("celebrate", 0.25f);
    ASSERT_GT(body->LocalPosition().y, 1.2f);
    auto c = std::make_shared<AnimatorController>();
    c->AddState(0, "caught", 1.0f);
    Animator* second = root->AddComponent<Animator>(c);
    PlayAndStep("celebrate", 0.25f);
    EXPECT_GT(body->LocalPosition().y, 1.2f) << "the first animator still leads";
    W().Destroy(animator);
    second->Play("caught", 0, 0.0f);
    StepFrames(1, 1e-6);
    EXPECT_LT(body->LocalPosition().y, 1.0f) << "slumped: the second animator's state";
}

TEST_F(CharacterPoserTest, MotionNamesMapLikeTheGameNamesItsStates) {
    struct Case {
        const char* name;
        CharacterMotion motion;
    } cases[] = {{"idle", CharacterMotion::Idle},           {"Idle", CharacterMotion::Idle},
                 {"walk", CharacterMotion::Walk},           {"Walk", CharacterMotion::Walk},
                 {"celebrate", CharacterMotion::Celebrate}, {"Died", CharacterMotion::Caught},
                 {"caught", CharacterMotion::Caught},       {"something", CharacterMotion::Idle}};
    for (auto& c : cases) EXPECT_EQ(CharacterPoser::MotionFromName(c.name), c.motion) << c.name;
}

}  // namespace
}  // namespace hideout::test
