// The play screen's own joystick pushed all the way: the steered character runs at its speed
// cap in either mode, the hider at 8 units a second and the seeker at 10.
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

TEST_F(TopSpeed, FullDeflectionOfThePlayJoystickReachesTheSpeedCapInBothModes) {
    GameFlow& flow = *refs_.flow;
    ASSERT_TRUE(flow.playView);
    const struct {
        GameMode mode;
        float cap;  // [units/s]
    } cases[] = {{GameMode::Hide, 8.0f}, {GameMode::Seek, 10.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(GameModeText(c.mode));
        flow.OnGameEnd();
        flow.isReplay = true;
        flow.ClearLevel();
        flow.LoadLevel();
        StepFrames(2);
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
        StepFrames(30);
        Joystick* stick = flow.playView->joystick.Get();
        ASSERT_NE(stick, nullptr);
        EXPECT_NEAR(glm::length(stick->Direction()), PlayerController::kCeiling, 1e-4f)
            << "full deflection reads the controllers' ceiling";
        const auto* control = steered->GetGameObject()->GetComponent<PlayerController>();
        ASSERT_NE(control, nullptr);
        EXPECT_NEAR(control->moveSpeed, c.cap, 0.01f);
        W().input.SetGamepadStick(vec2(0.0f), true);
        StepFrames(1);
    }
}

}  // namespace
}  // namespace hideout::test
