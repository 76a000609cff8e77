// The screens around real level plays: the whole game scene with its screens, headless, driven
// through the flow's own operations.
#include <functional>

#include "support/test_world.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/characters/hider.h"
#include "game/characters/seeker.h"
#include "game/flow/character_manager.h"
#include "game/flow/game_flow.h"
#include "game/layout/game_layout.h"
#include "game/monetization/ad_manager.h"
#include "game/monetization/remote_config_control.h"
#include "game/profile/user_data.h"
#include "game/screens/play_view.h"
#include "game/screens/tutorial_view.h"

namespace hideout::test {
namespace {

class PlayScreens : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        W().screen.width = 540;
        W().screen.height = 960;
        UserData::Unload();
        AdManager::ResetStatics();
        RemoteConfigControl::ResetStatics();
        refs_ = BuildGameScene(W());
        ASSERT_NE(refs_.flow, nullptr);
        ASSERT_TRUE(StepUntil([&] { return bool(Flow().levelInstance); }, 10.0)) << "the loading screen never closed";
    }
    void TearDown() override {
        TestWorld::TearDown();
        UserData::Unload();
        AdManager::ResetStatics();
    }
    bool StepUntil(const std::function<bool()>& done, double maxSeconds) {
        for (double t = 0; t < maxSeconds; t += 1.0 / 60.0) {
            if (done()) return true;
            W().Step(1.0 / 60.0);
        }
        return done();
    }
    GameFlow& Flow() { return *refs_.flow; }
    CharacterManager& Roster() { return *refs_.roster; }
    TutorialView& Hint() { return *Flow().tutorialView; }
    bool HintShown() { return Hint().panelGroup->GetGameObject()->ActiveInHierarchy(); }
    void Start(GameMode mode) {
        if (mode == GameMode::Hide)
            Flow().OnPlayModeHide();
        else
            Flow().OnPlayModeSeek();
    }
    void NoCatches() {
        for (auto& h : Roster().hiders) h->canBeCaught = false;
    }
    GameSceneRefs refs_;
};

// The movement hint closes when a play ends without steering and when the level is cleared
// mid-play; it never waits around the outcome screen or on the next start screen.
TEST_F(PlayScreens, TheMovementHintClosesAtTheEndOfAPlayAndAtALevelClear) {
    struct Case {
        const char* what;
        GameMode mode;
        std::function<void()> end;  // ends the play or clears the level once the hint is up
    };
    const Case cases[] = {
        {"a seek play left idle until the time runs out", GameMode::Seek,
         [&] {
             ASSERT_TRUE(StepUntil([&] { return Flow().Play().IsDecided(); }, 60.0));
         }},
        {"the player's hider caught before it moved", GameMode::Hide,
         [&] {
             ASSERT_TRUE(StepUntil([&] { return Roster().hiders[0]->isPlaying; }, 2.0));
             Roster().hiders[0]->canBeCaught = true;
             Roster().hiders[0]->GetCaught();
             ASSERT_TRUE(Flow().Play().IsDecided());
         }},
        {"the level cleared in the middle of a play", GameMode::Hide,
         [&] {
             Flow().OnGameEnd();
             Flow().ClearLevel();
             Flow().LoadLevel();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.mode);
        NoCatches();
        ASSERT_TRUE(StepUntil([&] { return Hint().IsOpen(); }, 8.0)) << "the hint opens in the play";
        c.end();
        StepSeconds(0.5);  // its fade-out
        EXPECT_FALSE(HintShown());
        // Back to a fresh level for the next case.
        Flow().OnGameEnd();
        Flow().isReplay = true;
        Flow().ClearLevel();
        Flow().LoadLevel();
        StepSeconds(2.0);
        EXPECT_FALSE(HintShown()) << "nor on the next start screen";
    }
}

// Each countdown digit stands clear of the player's own character, which the play camera keeps
// near the middle: in hide mode the player's hider, in seek mode the seeker in its close-up.
TEST_F(PlayScreens, TheCountdownDigitsStandClearOfThePlayersCharacter) {
    for (GameMode mode : {GameMode::Hide, GameMode::Seek}) {
        SCOPED_TRACE(GameModeText(mode));
        Start(mode);
        const double started = W().time.time;
        NoCatches();
        Character* self = mode == GameMode::Hide ? static_cast<Character*>(Roster().hiders[0].Get())
                                                 : static_cast<Character*>(Roster().seeker.Get());
        Text* digit = Flow().playView->textCountdown.Get();
        int checked = 0;
        // Each digit once its pop has settled (a digit shows 1 s, then 2, 2 and 0.4 s).
        for (double at : {0.6, 1.6, 2.8, 3.6, 4.8, 5.2}) {
            ASSERT_TRUE(StepUntil([&] { return W().time.time - started >= at; }, 10.0));
            ASSERT_TRUE(digit->GetGameObject()->ActiveInHierarchy()) << at;
            // The digit's glyphs: the laid-out text about the label's centre.
            const ScreenRect box = digit->GetRectTransform()->GetScreenRect();
            const float pixelsPerUnit = box.Size().y / digit->GetRectTransform()->Size().y;
            const vec2 half = digit->Layout().size * 0.5f * pixelsPerUnit;
            const vec2 lo = box.Center() - half, hi = box.Center() + half;
            // The character from its feet to the top of its head, a little wider than its body.
            vec2 cmin(1e9f), cmax(-1e9f);
            const vec3 p = self->GetTransform().Position();
            for (vec3 corner : {vec3(-0.5f, 0, 0), vec3(0.5f, 0, 0), vec3(-0.5f, 2.0f, 0), vec3(0.5f, 2.0f, 0)}) {
                const vec3 s = Camera::Main()->WorldToScreenPoint(p + corner);
                const vec2 pixel(s.x, float(W().screen.height) - s.y);  // window pixels, y down
                cmin = glm::min(cmin, pixel);
                cmax = glm::max(cmax, pixel);
            }
            EXPECT_FALSE(cmin.x < hi.x && cmax.x > lo.x && cmin.y < hi.y && cmax.y > lo.y)
                << "at " << at << " s the digit " << digit->text << " (" << lo.x << "," << lo.y << " - " << hi.x
                << "," << hi.y << ") covers the character (" << cmin.x << "," << cmin.y << " - " << cmax.x << ","
                << cmax.y << ")";
            ++checked;
        }
        EXPECT_EQ(checked, 6);
        ASSERT_TRUE(StepUntil([&] { return Flow().Play().IsClockRunning(); }, 2.0));
        Flow().OnGameEnd();
        Flow().isReplay = true;
        Flow().ClearLevel();
        Flow().LoadLevel();
        StepSeconds(2.0);
    }
}

}  // namespace
}  // namespace hideout::test
