// The play screen's own joystick pushed all the way: the steered character runs at the game's top
// speed in either mode, faster than the computer characters, and a rewarded speed booster still
// makes it faster (within the hider's cap of 8 and the seeker's of 10).
#include <algorithm>

#include "engine/ui/joystick.h"
#include "flow/flow_fixture.h"
#include "game/characters/hider_player_controller.h"
#include "game/characters/seeker_player_controller.h"
#include "game/screens/play_view.h"

namespace hideout::test {
namespace {

class TopSpeed : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        W().screen.width = 540;
        W().screen.height = 960;
        UserData::Unload();
        AdManager::ResetStatics();
        RemoteConfigControl::ResetStatics();
        refs_ = BuildGameScene(W());  // with every screen, as the program runs
        ASSERT_NE(refs_.flow, nullptr);
        // Past the loading screen to the first level's start screen.
        for (int i = 0; i < 60 * 20 && !refs_.flow->levelInstance; ++i) W().Step(1.0 / 60.0);
        ASSERT_TRUE(refs_.flow->levelInstance);
    }
    void TearDown() override {
        TestWorld::TearDown();
        UserData::Unload();
    }
    GameSceneRefs refs_;
};

TEST_F(TopSpeed, FullDeflectionOfThePlayJoystickRunsAtTheTopSpeedAndTheSpeedBoosterStillCounts) {
    GameFlow& flow = *refs_.flow;
    ASSERT_TRUE(flow.playView);
    constexpr float kBoost = 1.5f;  // the speed booster's factor
    const struct {
        GameMode mode;
        bool boosted;
        float speed;  // [units/s]
    } cases[] = {
        {GameMode::Hide, false, PlayerController::kTopSpeed},
        {GameMode::Hide, true, std::min(PlayerController::kTopSpeed * kBoost, HiderPlayerController::kSpeedCap)},
        {GameMode::Seek, false, PlayerController::kTopSpeed},
        {GameMode::Seek, true, std::min(PlayerController::kTopSpeed * kBoost, SeekerPlayerController::kSpeedCap)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Str(GameModeText(c.mode), c.boosted ? " with the speed booster" : ""));
        flow.OnGameEnd();
        flow.isReplay = true;
        flow.ClearLevel();
        flow.LoadLevel();
        StepFrames(2);
        if (c.boosted) flow.boosters.Grant(BoosterKind::SpeedUp);
        if (c.mode == GameMode::Hide)
            flow.OnPlayModeHide();
        else
            flow.OnPlayModeSeek();
        for (int i = 0; i < 60 * 10 && !flow.Play().IsClockRunning(); ++i) W().Step(1.0 / 60.0);
        ASSERT_TRUE(flow.Play().IsClockRunning());
        Character* steered = c.mode == GameMode::Hide ? static_cast<Character*>(flow.characterManager->hiders[0].Get())
                                                      : flow.characterManager->seeker.Get();
        ASSERT_NE(steered, nullptr);
        for (auto& h : flow.characterManager->hiders) h->canBeCaught = false;  // nothing ends the play

        W().input.SetGamepadStick(vec2(0.0f, 1.0f), true);  // all the way up, as a thumb at the rim
        StepFrames(60);
        Joystick* stick = flow.playView->joystick.Get();
        ASSERT_NE(stick, nullptr);
        EXPECT_NEAR(glm::length(stick->Direction()), PlayerController::kFullDeflection, 1e-4f);
        const auto* control = steered->GetGameObject()->GetComponent<PlayerController>();
        ASSERT_NE(control, nullptr);
        EXPECT_NEAR(control->moveSpeed, c.speed, 0.01f);
        W().input.SetGamepadStick(vec2(0.0f), true);
        StepFrames(1);
    }
}

}  // namespace
}  // namespace hideout::test
