// Joystick control of the steered hider and seeker through the capsule mover.
#include "character_fixture.h"
#include "engine/animation/animator.h"
#include "engine/physics/character_controller.h"
#include "engine/ui/joystick.h"
#include "game/characters/hider_player_controller.h"
#include "game/characters/seeker_player_controller.h"

namespace hideout::test {
namespace {

// Feeds a simulated gamepad stick through the joystick into the player controllers, then reads
// back speed, state, position and facing. SetUp lays a floor and creates one joystick that the
// controllers share. Steer fits a character with a capsule mover and a controller and marks it as
// the player, after which a test calls StartGame, sets the stick and steps time. The stick keeps
// its value until Push or Release changes it, so a test can catch, free or stop a character while
// the input is still held.
class PlayerTests : public CharacterWorld {
protected:
    void SetUp() override {
        CharacterWorld::SetUp();
        AddBox("Floor", vec3(0, -0.5f, 0), vec3(60, 0.5f, 60));
        joystick_ = Create("Joystick")->AddComponent<Joystick>();
        // Leaves the simulated gamepad as the source of input, so real keys cannot disturb the
        // speeds.
        joystick_->keyboardInput = false;
    }
    // The stick reads radius x scale at full deflection, so a larger scale reaches past the 3.5
    // ceiling; small values stay at scale 1 to keep clear of the gamepad's drift filter.
    void Push(vec2 value) {
        // Push of length 5 gives full = 5, a pad value of 1 and a reading of radius x 5 / radius =
        // 5. Push of 0.26 gives full = 1, and the pad value stays 0.26.
        const float full = std::max(1.0f, glm::length(value));
        joystick_->scale = full / joystick_->radius;
        W().input.SetGamepadStick(value / full, true);
    }
    // The scale of the last Push stays in place, which does no harm because zero reads as zero at
    // any scale.
    void Release() { W().input.SetGamepadStick(vec2(0.0f), true); }
    // The mover has to be added first, since SetUp takes it together with the hider. The
    // controller is returned so that tests can read moveSpeed.
    HiderPlayerController* Steer(Hider* h) {
        auto* cc = h->GetGameObject()->AddComponent<CharacterController>();
        auto* c = h->GetGameObject()->AddComponent<HiderPlayerController>();
        c->joystick = joystick_;
        c->SetUp(h, cc);
        h->isPlayer = true;
        h->SetLayerAsPlayer();
        return c;
    }
    SeekerPlayerController* Steer(Seeker* s) {
        auto* cc = s->GetGameObject()->AddComponent<CharacterController>();
        auto* c = s->GetGameObject()->AddComponent<SeekerPlayerController>();
        c->joystick = joystick_;
        c->SetUp(s, cc);
        s->isPlayer = true;
        s->SetLayerAsPlayer();
        return c;
    }
    Joystick* joystick_ = nullptr;
};

TEST_F(PlayerTests, HiderMovesOnlyBeyondTheDeadZoneAndTopSpeedStopsAtTheCeiling) {
    // Speed is 3.25 per unit of stick, capped at 8: 2.0 gives 6.5, while 3.5 would give 11.375 and
    // is held at 8. The dead zone includes 0.25 itself.
    struct Case {
        float magnitude;
        float topSpeed;  // units per second once the ramp has settled
    } cases[] = {{0.25f, 0.0f}, {0.26f, 0.26f * 3.25f}, {2.0f, 6.5f}, {3.5f, 8.0f}, {5.0f, 8.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.magnitude);
        Hider* hider = AddHider(vec3(0.0f));
        HiderPlayerController* control = Steer(hider);
        hider->StartGame();
        Push(vec2(0.0f, c.magnitude));
        StepSeconds(1.0);
        EXPECT_NEAR(control->moveSpeed, c.topSpeed, 0.01f);
        EXPECT_EQ(hider->state, c.topSpeed > 0 ? Hider::State::Move : Hider::State::Idle);
        if (c.topSpeed > 0) {
            EXPECT_GT(hider->GetTransform().Position().z, 0.1f) << "pushing up heads along +z";
            EXPECT_GT(glm::dot(hider->GetTransform().Forward(), kForward), 0.99f);
        }
        // Centres the stick before the hider goes, so the next row starts from rest and not with
        // the old push.
        Release();
        StepFrames(1);
        W().Destroy(hider->GetGameObject());
        StepFrames(1);
    }
}

TEST_F(PlayerTests, HiderTurnsToTheStickStopsAtOnceAndRestartsFromStandstill) {
    Hider* hider = AddHider(vec3(0.0f));
    HiderPlayerController* control = Steer(hider);
    hider->StartGame();
    Push(vec2(1.0f, 0.0f));
    StepFrames(1);
    EXPECT_GT(control->moveSpeed, 0.0f);
    // The target for a full stick is 3.25. One normal frame must end between zero and that, which
    // shows the ramp.
    EXPECT_LT(control->moveSpeed, 3.25f) << "accelerates from standstill";
    StepSeconds(0.5);
    EXPECT_GT(glm::dot(hider->GetTransform().Forward(), kRight), 0.99f) << "pushing right heads along +x";
    Release();
    StepFrames(1);
    // Slowing down has no ramp: the speed is exactly zero after one frame.
    EXPECT_EQ(control->moveSpeed, 0.0f);
    EXPECT_EQ(hider->state, Hider::State::Idle);
    const vec3 at = hider->GetTransform().Position();
    StepFrames(10);
    // Compares x and z only, so a change of height does not count as sliding.
    EXPECT_LT(glm::length(vec2(hider->GetTransform().Position().x - at.x, hider->GetTransform().Position().z - at.z)),
              1e-3f);

    // A long frame jumps straight to the targets.
    Push(vec2(0.0f, -1.0f));
    W().Step(0.06);
    // The hider stood still facing +x. A single frame of 0.06 s has to bring it to full speed and
    // turn it to -z.
    EXPECT_FLOAT_EQ(control->moveSpeed, 3.25f);
    EXPECT_GT(glm::dot(hider->GetTransform().Forward(), -kForward), 0.999f);
}

TEST_F(PlayerTests, CaughtHiderIgnoresTheStickAndMovesAgainOnceFreed) {
    Hider* hider = AddHider(vec3(0.0f));
    HiderPlayerController* control = Steer(hider);
    hider->StartGame();
    Push(vec2(0.0f, 1.0f));
    StepFrames(5);
    hider->GetCaught();
    const quat facing = hider->GetTransform().Rotation();
    const vec3 at = hider->GetTransform().Position();
    // A direction other than the one it was running in, so that an unwanted turn would show as
    // well as a step.
    Push(vec2(1.0f, 0.0f));
    StepSeconds(0.5);
    EXPECT_EQ(hider->state, Hider::State::Caught) << "never out of Caught by the stick";
    EXPECT_LT(
        glm::distance(vec2(at.x, at.z), vec2(hider->GetTransform().Position().x, hider->GetTransform().Position().z)),
        1e-3f);
    // A quaternion and its negative are the same rotation, hence the absolute value. 0.9999 allows
    // a turn of about 1.6 degrees.
    EXPECT_GT(std::abs(glm::dot(facing, hider->GetTransform().Rotation())), 0.9999f);
    hider->GetReleased(hider);
    // The stick is still held to the right, so the freed hider sets off without a new push.
    StepFrames(2);
    EXPECT_EQ(hider->state, Hider::State::Move);
    EXPECT_GT(control->moveSpeed, 0.0f);
}

TEST_F(PlayerTests, SeekerMovesSeeksLooksAndCatchesWhateverTheStickDoes) {
    Seeker* seeker = AddSeeker(vec3(0.0f));
    SeekerPlayerController* control = Steer(seeker);
    EXPECT_EQ(seeker->state, Seeker::State::Start);
    Hider* hider = AddHider(vec3(0, 0, 1.0f));
    seeker->StartGame();
    StepFrames(1);
    // The hider is 1 unit straight ahead and nothing has been pushed yet, so catching cannot
    // depend on movement input.
    EXPECT_EQ(hider->state, Hider::State::Caught) << "caught with the stick untouched";

    Push(vec2(0.0f, 5.0f));
    StepSeconds(1.0);
    EXPECT_EQ(seeker->state, Seeker::State::Seek);
    EXPECT_NEAR(control->moveSpeed, 10.0f, 0.01f) << "the seeker's cap";
    Release();
    StepFrames(1);
    EXPECT_EQ(seeker->state, Seeker::State::Look);
    Push(vec2(0.0f, 1.0f));
    StepFrames(1);
    EXPECT_EQ(seeker->state, Seeker::State::Seek);
    // The stick is still held up here. Standing still afterwards is therefore the effect of
    // StopGame and not of a released stick.
    seeker->StopGame();
    const vec3 at = seeker->GetTransform().Position();
    StepSeconds(0.5);
    EXPECT_LT(
        glm::distance(vec2(at.x, at.z), vec2(seeker->GetTransform().Position().x, seeker->GetTransform().Position().z)),
        1e-3f);
}

TEST_F(PlayerTests, SpeedMultiplierScalesAnimationOnlyWhenItChanges) {
    Hider* hider = AddHider(vec3(0.0f));
    HiderPlayerController* control = Steer(hider);
    // A marker value: if an equal multiplier were written through, the animator would read 1.0 and
    // not 0.7.
    hider->animator->speed = 0.7f;
    control->SetSpeedMultiplier(1.0f);
    EXPECT_FLOAT_EQ(hider->animator->speed, 0.7f) << "an equal value changes nothing";
    control->SetSpeedMultiplier(1.5f);
    // The multiplier replaces the animator's speed. Scaling the old value would give 0.7 x 1.5 =
    // 1.05.
    EXPECT_FLOAT_EQ(hider->animator->speed, 1.5f);
    hider->StartGame();
    Push(vec2(0.0f, 5.0f));
    StepSeconds(1.0);
    EXPECT_NEAR(control->moveSpeed, 8.0f, 0.01f) << "11.375 x 1.5 is still capped at 8";
    Push(vec2(0.0f, 1.0f));
    StepSeconds(1.0);
    // 3.25 x 1.5 = 4.875 lies below the cap of 8, so the multiplier is visible in the speed here.
    EXPECT_NEAR(control->moveSpeed, 3.25f * 1.5f, 0.01f);
}

}  // namespace
}  // namespace hideout::test
