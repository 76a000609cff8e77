#pragma once
// FlowFixture: the game scene built headless (no screens), a fixed seed, a private data directory
// and the first level loaded; helpers to start a level play and to read what was stored.
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/characters/hider.h"
#include "game/characters/seeker.h"
#include "game/flow/character_manager.h"
#include "game/flow/character_points.h"
#include "game/flow/game_flow.h"
#include "game/flow/level_controller.h"
#include "game/layout/game_layout.h"
#include "game/monetization/ad_manager.h"
#include "game/monetization/remote_config_control.h"
#include "game/profile/user_data.h"
#include "support/test_world.h"

namespace hideout::test {

class FlowFixture : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        UserData::Unload();
        AdManager::ResetStatics();
        RemoteConfigControl::ResetStatics();
        GameLayoutOptions options;
        options.withScreens = false;
        refs_ = BuildGameScene(W(), options);
        ASSERT_NE(refs_.flow, nullptr);
        StepFrames(1);  // GameFlow's first frame loads the first level
        ASSERT_TRUE(Flow().levelInstance) << "the first level was not loaded";
    }
    void TearDown() override {
        TestWorld::TearDown();
        UserData::Unload();
    }

    GameFlow& Flow() { return *refs_.flow; }
    CharacterManager& Roster() { return *Flow().characterManager; }
    UserData& Profile() { return *UserData::current; }
    Hider& HiderAt(int i) { return *Roster().hiders.at(size_t(i)); }
    Seeker& TheSeeker() { return *Roster().seeker; }

    // Starts a level play in `mode` and runs through the countdown (the timer runs after it).
    void StartPlay(GameMode mode) {
        if (mode == GameMode::Hide)
            Flow().OnPlayModeHide();
        else
            Flow().OnPlayModeSeek();
        // Before the characters are set up (0.5 s in) so that nothing is caught on its own.
        TakeOverCatches();
        StepUntil([&] { return Flow().Play().IsClockRunning(); }, 10.0);
        ASSERT_TRUE(Flow().Play().IsClockRunning());
    }

    // Leaves catches and rescues to the test: nobody is caught or freed by the characters'
    // own tests (the computer characters still walk about).
    void TakeOverCatches() {
        for (auto& h : Roster().hiders) {
            h->canBeCaught = false;
            h->canBeRescued = false;
            h->canRescueOthers = false;
        }
    }

    // Steps frames until `done` holds or `maxSeconds` have passed; true when it held.
    bool StepUntil(const std::function<bool()>& done, double maxSeconds, double frame = 1.0 / 60.0) {
        for (double t = 0; t < maxSeconds; t += frame) {
            if (done()) return true;
            W().Step(frame);
        }
        return done();
    }

    // The profile as it is stored on disk now.
    std::unique_ptr<UserData> StoredProfile() {
        std::ifstream in(W().DataPath("prefs.json"));
        std::stringstream text;
        text << in.rdbuf();
        auto doc = nlohmann::json::parse(text.str(), nullptr, false);
        if (doc.is_discarded() || !doc.contains(UserData::kPrefsKey)) return nullptr;
        return UserData::FromJsonText(doc[UserData::kPrefsKey].get<std::string>());
    }

    GameSceneRefs refs_;
};

}  // namespace hideout::test
