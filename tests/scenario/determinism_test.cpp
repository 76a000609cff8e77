// A whole headless run repeats exactly: the same seed and input script give the same trace and
// leave every hider in the same place.
#include <algorithm>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/transform.h"
#include "game/bot/game_hooks.h"
#include "game/characters/hider.h"
#include "game/entry/game_entry.h"
#include "game/flow/character_manager.h"
#include "game/flow/game_flow.h"
#include "game/layout/game_layout.h"
#include "game/monetization/ad_manager.h"
#include "game/monetization/remote_config_control.h"
#include "game/profile/user_data.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

// One headless run of the game scene: the script and the bot drive it, the trace is kept. With
// `screens` it is the program's own start-up (services, every screen), which the bot plays
// through its buttons; without, the test picks hide mode itself.
std::vector<std::string> RunOnce(uint64_t seed, const std::string& scriptPath, double seconds, bool screens = false) {
    Trace::KeepInMemory(true);
    Trace::ClearMemory();
    TempDir data;
    UserData::Unload();
    AdManager::ResetStatics();
    RemoteConfigControl::ResetStatics();
    std::vector<std::string> lines;
    {
        WorldSettings settings;
        settings.seed = seed;
        settings.virtualClock = true;
        settings.dataDir = data.Path();
        World world(settings);
        GameOptions options;
        options.app.headless = true;
        options.autoplay = true;
        options.inputScript = scriptPath;
        CharacterManager* roster = nullptr;
        if (screens) {
            StartGame(world, options);
            roster = CharacterManager::Instance();
            world.StepSeconds(seconds, 1.0 / 60.0);
        } else {
            GameLayoutOptions layout;
            layout.withScreens = false;
            GameSceneRefs refs = BuildGameScene(world, layout);
            roster = refs.roster;
            HookOptions hooks;
            hooks.autoplay = true;
            hooks.inputScript = scriptPath;
            InstallGameHooks(world, hooks);
            world.Step(1.0 / 60.0);
            // Without screens nobody presses the mode buttons: pick hide mode as they would.
            if (refs.flow) refs.flow->OnPlayModeHide();
            world.StepSeconds(seconds, 1.0 / 60.0);
        }
        lines = Trace::Lines();
        // Where everyone ended up: the bot's steering and the computer characters must repeat too.
        if (roster)
            for (auto& h : roster->hiders)
                if (Hider* hider = h.Get()) {
                    const vec3 p = hider->GetTransform().Position();
                    lines.push_back(Str(hider->id, " ", p.x, " ", p.z, " ", int(hider->state)));
                }
    }
    UserData::Unload();
    Trace::KeepInMemory(false);
    Trace::ClearMemory();
    return lines;
}

TEST(Determinism, TheSameSeedAndScriptGiveTheSameTrace) {
    TempDir dir;
    const std::string script = dir.File("script.txt");
    std::ofstream(script) << "at 0.5 tap ButtonShop\nat 2 joystick 1 0\nat 4 release\nat 9 tap WinNext\n";
    const auto a = RunOnce(7, script, 12.0);
    const auto b = RunOnce(7, script, 12.0);
    ASSERT_GE(a.size(), 2u + 6u) << "both missing buttons reported, six hiders placed";
    EXPECT_EQ(a, b);
}

// The whole program as `hideout --headless --autoplay --input-script` runs it, long enough for
// level plays to end and go on: the screens, advertisements and continuations repeat as well.
TEST(Determinism, AWholeAutoplayWithItsScreensRepeatsLevelAfterLevel) {
    TempDir dir;
    const std::string script = dir.File("script.txt");
    std::ofstream(script) << "at 0.2 tap NoSuchButton\nat 3 key Space\n";
    const auto a = RunOnce(11, script, 100.0, true);
    const auto b = RunOnce(11, script, 100.0, true);
    auto count = [&](const char* event) {
        return std::count_if(a.begin(), a.end(), [&](const std::string& l) {
            return l.find(Str("\"event\":\"", event, "\"")) != std::string::npos;
        });
    };
    EXPECT_GE(count("outcome"), 2) << "at least two level plays decided";
    EXPECT_GE(count("continue"), 2);
    EXPECT_GE(count("screen"), 4);
    EXPECT_EQ(count("script_error"), 1);
    EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace hideout::test
