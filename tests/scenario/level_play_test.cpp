// Whole level plays on the real game scene: the computer characters walk the level, the seeker's
// and the hiders' own tests catch and free, and the user's character moves only through the
// joystick. A test places a character or shields one from the seeker where the story needs it.
#include "engine/core/trace.h"
#include "engine/core/transform.h"
#include "engine/navigation/navigation_system.h"
#include "engine/ui/joystick.h"
#include "flow/flow_fixture.h"
#include "game/bot/autoplay_bot.h"
#include "game/characters/hider_player_controller.h"
#include "game/characters/seeker_player_controller.h"

namespace hideout::test {
namespace {

class LevelPlay : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        // The play view hands its joystick to the player's controller; these scenes have no
        // screens, so the test brings one.
        stick_ = Create("Joystick")->AddComponent<Joystick>();
        stick_->keyboardInput = false;
    }

    // Picks the mode as the start screen does and runs to the end of the countdown, with the
    // test's joystick in the player's controller.
    void Begin(GameMode mode) {
        if (mode == GameMode::Hide)
            Flow().OnPlayModeHide();
        else
            Flow().OnPlayModeSeek();
        ASSERT_TRUE(StepUntil([&] { return PlayerControllerReady(mode); }, 3.0)) << "no player controller";
        ASSERT_TRUE(StepUntil([&] { return Flow().Play().IsClockRunning(); }, 10.0));
    }
    bool PlayerControllerReady(GameMode mode) {
        if (mode == GameMode::Seek) {
            auto* c = TheSeeker().GetGameObject()->GetComponent<SeekerPlayerController>();
            if (c) c->joystick = stick_;
            return c != nullptr;
        }
        auto* c = HiderAt(0).GetGameObject()->GetComponent<HiderPlayerController>();
        if (c) c->joystick = stick_;
        return c != nullptr;
    }

    void Push(vec3 worldDirection) { W().input.SetGamepadStick(AutoplayBot::StickFor(worldDirection)); }
    void Release() { W().input.SetGamepadStick(vec2(0.0f)); }

    // Walks `who` with the joystick along a navigation path to `target` until `done` holds.
    bool WalkTo(Character& who, const std::function<vec3()>& target, const std::function<bool()>& done,
                double maxSeconds) {
        NavMeshPath path;
        for (double t = 0; t < maxSeconds; t += 1.0 / 60.0) {
            if (done()) break;
            const vec3 p = who.GetTransform().Position();
            vec3 aim = target();
            if (NavigationSystem::Get(W()).CalculatePath(p, aim, path) && path.corners.size() > 2 &&
                glm::length(vec2(path.corners[1].x - p.x, path.corners[1].z - p.z)) > 0.2f)
                aim = path.corners[1];
            Push(aim - p);
            W().Step(1.0 / 60.0);
        }
        Release();
        return done();
    }

    // Sets the seeker right behind `hider`, facing it, within reach.
    void SeekerBehind(Hider& hider, float distance = 1.0f) {
        const vec3 h = hider.GetTransform().Position();
        const vec3 from = h - hider.GetTransform().Forward() * distance;
        TheSeeker().Teleport(vec3(from.x, h.y, from.z));
        TheSeeker().GetTransform().SetForward(glm::normalize(vec3(h.x - from.x, 0.0f, h.z - from.z)));
    }
    // Sets `hider` just in front of the seeker, inside its reach and cone.
    void InFrontOfSeeker(Hider& hider, float distance = 1.0f) {
        const vec3 s = TheSeeker().GetTransform().Position();
        const vec3 f = TheSeeker().GetTransform().Forward();
        hider.Teleport(s + vec3(f.x, 0.0f, f.z) * distance);
    }

    Joystick* stick_ = nullptr;
};

TEST_F(LevelPlay, HideModeCatchesAndRescuesThenTheTimeOutWins) {
    Begin(GameMode::Hide);
    // The user's hider stays out of the seeker's reach, and only the user frees hiders.
    HiderAt(0).canBeCaught = false;
    for (int i = 2; i < 6; ++i) HiderAt(i).canRescueOthers = false;

    SeekerBehind(HiderAt(1));
    ASSERT_TRUE(StepUntil([&] { return HiderAt(1).state == Hider::State::Caught; }, 1.0)) << "the seeker's own test";
    EXPECT_GE(Flow().Play().Caught(), 1);
    for (int i = 1; i < 6; ++i) HiderAt(i).canBeCaught = false;  // no more catches from here on
    const int caught = Flow().Play().Caught();
    const int coins = Profile().coin;

    Hider& victim = HiderAt(1);
    ASSERT_TRUE(WalkTo(
        HiderAt(0), [&] { return victim.GetTransform().Position(); },
        [&] { return victim.state != Hider::State::Caught; }, 20.0))
        << "the user's hider walked to the caught one";
    EXPECT_EQ(Flow().Play().Caught(), caught - 1);
    EXPECT_EQ(Flow().Play().Rescued(), 1);
    EXPECT_EQ(Profile().coin, coins + GameFlow::rewardPerRescue);

    ASSERT_TRUE(StepUntil([&] { return Flow().Play().IsDecided(); }, 120.0, 0.05));
    EXPECT_EQ(TheSeeker().state, Seeker::State::Lose) << "the user's hider outlasted the timer";
    EXPECT_EQ(HiderAt(0).state, Hider::State::Win);
}

TEST_F(LevelPlay, ThePlayersHiderCaughtLosesWhileTheSeekerPlaysOn) {
    Begin(GameMode::Hide);
    Push(vec3(1, 0, 0));
    StepSeconds(0.5);
    Release();
    SeekerBehind(HiderAt(0));
    ASSERT_TRUE(StepUntil([&] { return Flow().Play().IsDecided(); }, 1.0))
        << "the catch of the user's hider ends the play";
    EXPECT_EQ(HiderAt(0).state, Hider::State::Caught);
    EXPECT_FALSE(HiderAt(0).canBeRescued);

    // Behind the lose screen the seeker keeps hunting, and its catches still count.
    EXPECT_TRUE(TheSeeker().isPlaying);
    const int caught = Flow().Play().Caught();
    SeekerBehind(HiderAt(3));
    ASSERT_TRUE(StepUntil([&] { return HiderAt(3).state == Hider::State::Caught; }, 1.0));
    EXPECT_EQ(Flow().Play().Caught(), caught + 1);
    EXPECT_NE(TheSeeker().state, Seeker::State::Win);
}

struct SeekCase {
    const char* name;
    int catches;  // -1: the level's minimum, -2: one short of it, 6: all
    bool won;
    bool beforeTimeOut;
};

TEST_F(LevelPlay, SeekModeOutcomes) {
    const SeekCase cases[] = {
        {"all six win at once", 6, true, true},
        {"the minimum wins at the time-out", -1, true, false},
        {"one short loses at the time-out", -2, false, false},
    };
    bool first = true;
    for (const SeekCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) {
            Flow().isReplay = true;
            Flow().ClearLevel();
            Flow().LoadLevel();
            StepFrames(1);
        }
        first = false;
        const int coinsBefore = Profile().coin;
        Begin(GameMode::Seek);
        const int need = Flow().Play().MinCatches();
        ASSERT_GT(need, 1);
        const int catches = c.catches == -1 ? need : c.catches == -2 ? need - 1 : c.catches;

        // The seeker turns where the joystick points; each hider steps into its view in turn.
        for (int i = 0; i < catches; ++i) {
            const float a = glm::radians(60.0f * float(i));
            Push(vec3(std::sin(a), 0.0f, std::cos(a)));
            StepSeconds(0.3);
            Release();
            StepFrames(2);
            InFrontOfSeeker(HiderAt(i));
            ASSERT_TRUE(StepUntil([&] { return HiderAt(i).state == Hider::State::Caught; }, 1.0)) << "hider " << i;
        }
        for (int i = catches; i < 6; ++i) HiderAt(i).canBeCaught = false;
        EXPECT_EQ(Flow().Play().Caught(), catches);
        if (c.beforeTimeOut) {
            EXPECT_TRUE(Flow().Play().IsDecided());
            EXPECT_GT(Flow().Play().Remaining(), 0.0f);
        } else {
            EXPECT_FALSE(Flow().Play().IsDecided());
            ASSERT_TRUE(StepUntil([&] { return Flow().Play().IsDecided(); }, 120.0, 0.05));
        }
        EXPECT_EQ(TheSeeker().state, c.won ? Seeker::State::Win : Seeker::State::Lose);
        EXPECT_EQ(Profile().coin - coinsBefore - Flow().Play().CollectedCoins(), catches * GameFlow::rewardPerCatch)
            << "each catch pays, besides the coins the seeker picked up";
    }
}

// The sixth catch makes the seeker win; a stick let go in the same frame must not then turn it
// to Look within the same update (the seeker's player controller stops after a catch that ends
// the play).
TEST_F(LevelPlay, TheSixthCatchInTheFrameTheStickIsLetGoStillWins) {
    Begin(GameMode::Seek);
    for (int i = 0; i < 5; ++i) {
        InFrontOfSeeker(HiderAt(i));
        ASSERT_TRUE(StepUntil([&] { return HiderAt(i).state == Hider::State::Caught; }, 1.0)) << "hider " << i;
    }
    Push(vec3(1, 0, 0));
    StepSeconds(0.3);
    Release();
    InFrontOfSeeker(HiderAt(5));
    StepFrames(1);
    ASSERT_TRUE(Flow().Play().IsDecided());
    EXPECT_EQ(TheSeeker().state, Seeker::State::Win);
}

TEST_F(LevelPlay, TheBotFleesTheSeekerInHideModeAndCatchesInSeekMode) {
    W().AddSystem<AutoplayBot>(7);
    Begin(GameMode::Hide);
    HiderAt(0).canBeCaught = false;  // the bot's steering is under test, not its luck
    // The seeker comes up 5 units away, facing the user's hider.
    const vec3 p0 = HiderAt(0).GetTransform().Position();
    vec3 away = glm::normalize(vec3(1.0f, 0.0f, 1.0f));
    vec3 onMesh;
    NavMeshHit hit;
    for (int i = 0; i < 8; ++i) {  // a side of the hider with floor under it
        const float a = glm::radians(45.0f * float(i));
        const vec3 d(std::sin(a), 0.0f, std::cos(a));
        if (NavigationSystem::Get(W()).SamplePosition(p0 + d * 5.0f, 0.3f, hit)) {
            away = -d;
            break;
        }
    }
    onMesh = p0 - away * 5.0f;
    TheSeeker().Teleport(vec3(onMesh.x, TheSeeker().GetTransform().Position().y, onMesh.z));
    TheSeeker().GetTransform().SetForward(away);
    StepSeconds(1.5);
    const vec3 moved = HiderAt(0).GetTransform().Position() - p0;
    EXPECT_GT(glm::length(vec2(moved.x, moved.z)), 1.0f) << "the bot ran";
    EXPECT_GT(glm::dot(vec2(moved.x, moved.z), vec2(away.x, away.z)), 0.0f) << "away from the seeker";

    Flow().OnGameEnd();
    Flow().isReplay = true;
    Flow().ClearLevel();
    Flow().LoadLevel();
    StepFrames(1);
    Begin(GameMode::Seek);
    EXPECT_TRUE(StepUntil([&] { return Flow().Play().Caught() >= 1; }, 25.0)) << "the bot hunted one down";
}

}  // namespace
}  // namespace hideout::test
