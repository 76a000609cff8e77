// Whole level plays of the alternative game, headless, on small levels of their own: a hide play
// lost to the seeker, one won at the time-out, and a seek play won by catching every hider.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/preferences_store.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/render/renderer.h"
#include "engine/services/services.h"
#include "engine/ui/ui_system.h"
#include "game/alternative/alternative_entry.h"
#include "game/alternative/bot/autoplay_bot.h"
#include "game/alternative/config/game_model.h"
#include "game/alternative/core/context.h"
#include "game/alternative/level/game_view.h"
#include "game/alternative/level/level_view.h"
#include "game/alternative/states/game_menu_state.h"
#include "game/alternative/states/game_play_hide_state.h"
#include "game/alternative/states/game_play_seek_state.h"
#include "game/alternative/states/game_start_behaviour.h"
#include "game/alternative/states/game_unload_state.h"
#include "game/alternative/units/enemy_controller.h"
#include "game/alternative/units/game_manager.h"
#include "game/alternative/units/player_controller.h"
#include "game/alternative/units/unit_view.h"
#include "game/monetization/ad_manager.h"
#include "level_fixture.h"
#include "support/test_world.h"
#include "support/trace_capture.h"

namespace hideout::test {
namespace {

using namespace alt;
using nlohmann::json;

class AltPlayTest : public TestWorld {
protected:
    // A content folder holding the shipped start scene, behaviour graphs and deployment settings
    // (so advertisements can be shown), one level and `files` of its own (name, text), and the
    // game started on it. With `levels` above 1, that many copies of the level follow each other
    // in the build list.
    void UseLevel(const std::string& levelText, const std::vector<std::pair<std::string, std::string>>& files = {},
                  int levels = 1) {
        const std::string alt = content_.File("alternative");
        std::filesystem::create_directories(alt + "/behaviours");
        for (const char* f : {"alternative/Start.json", "alternative/behaviours/seeker.json",
                              "alternative/behaviours/hider.json", "deployment.json"}) {
            const std::string to = content_.File(f);
            // A second game in one test already reads this folder.
            if (!std::filesystem::exists(to)) std::filesystem::copy_file(W().ContentPath(f), to);
        }
        for (const auto& [name, text] : files) std::ofstream(alt + "/" + name) << text;
        json scenes = json::array({"Start.json"});
        for (int i = 0; i < levels; ++i) {
            const std::string name = i == 0 ? "Arena.json" : Str("Arena", i + 1, ".json");
            scenes.push_back(name);
            std::ofstream(alt + "/" + name) << levelText;
        }
        std::ofstream(alt + "/scenes.json") << json{{"scenes", scenes}}.dump();
        world_.reset();
        WorldSettings s;
        s.seed = seed_;
        s.virtualClock = true;
        s.dataDir = dataDir_.Path();
        s.contentDir = content_.Path();
        world_ = std::make_unique<World>(s);
        StartAlternativeGame(W(), ServicesOptions{});
        StepFrames(3);
    }
    std::shared_ptr<Context> Root() const {
        auto* b = world_->FindObjectOfType<GameStartBehaviour>();
        return b ? b->GetContext() : nullptr;
    }
    template <class S>
    bool In() const {
        auto root = Root();
        auto manager = root ? root->Get<GameStateManager>() : nullptr;
        return manager && dynamic_cast<S*>(manager->Current().get());
    }
    std::shared_ptr<GameManager> Manager() const { return Root()->Get<GameManager>(); }
    UnitView* Unit(size_t i) const { return Root()->Get<LevelView>()->units[i].Get(); }
    void Tap(const char* button) { ASSERT_TRUE(UiSystem::Get(W()).PressButtonNamed(W(), button)) << button; }

    // The trace's lines of `event`, parsed, and the time of the first one (-1 when none).
    std::vector<json> Events(const std::string& event) const {
        std::vector<json> out;
        for (const std::string& l : trace.Lines()) {
            json j = json::parse(l);
            if (j["event"] == event) out.push_back(j);
        }
        return out;
    }
    double FirstAt(const std::string& event) const {
        const auto e = Events(event);
        return e.empty() ? -1.0 : e.front()["t"].get<double>();
    }
    // Presses the end screen's button once it shows, then runs through the advertisement until the
    // next menu (at most `seconds`).
    void ContinueToMenu(double seconds = 30.0) {
        PressRestart();
        RunToMenu(seconds);
    }
    void PressRestart() {
        for (int i = 0; i < 120 && !UiSystem::Get(W()).FindVisibleButton(W(), "BtnRestart"); ++i) StepFrames(1);
        Tap("BtnRestart");
    }
    void RunToMenu(double seconds = 30.0) {
        for (int i = 0; i < int(seconds * 60) && !In<GameMenuState>(); ++i) StepFrames(1);
    }
    // The ad manager shows no interstitial within its interval (30 s) of the start: a play this
    // short ends sooner, so the interval is taken as passed.
    void SkipAdInterval() {
        ASSERT_TRUE(AdManager::IsInstanceExisting());
        AdManager::Instance()->doneAdsInterval = true;
    }
    // Runs until a play has its outcome (one more than so far), at most `seconds`.
    void RunToOutcome(double seconds) {
        const size_t before = Events("alt_outcome").size();
        for (int i = 0; i < int(seconds * 60) && Events("alt_outcome").size() == before; ++i) StepFrames(1);
    }

    TempDir content_;
    TraceCapture trace;
};

TEST_F(AltPlayTest, AHidePlayIsLostWhenTheSeekerCatchesThePlayer) {
    // The seeker faces the player's hider three metres away; the other hiders stand in the corners.
    UseLevel(
        RoomLevel(7, {{0, -4, 0}, {0, -1, 180}, {-6, 6, 0}, {6, 6, 0}, {-6, -6, 0}, {6, -6, 0}, {6, 0, 0}}, "", 30));
    ASSERT_TRUE(In<GameMenuState>());
    Tap("BtnHide");
    ASSERT_TRUE(In<GamePlayHideState>());
    const double start = FirstAt("alt_play_started");
    EXPECT_EQ(Events("alt_play_started")[0]["mode"], "hide");
    EXPECT_EQ(Manager()->EnemiesCount(), 5) << "the hiders live from the start";
    EXPECT_TRUE(Manager()->Player());
    StepSeconds(2.5);
    EXPECT_TRUE(Events("alt_control").empty()) << "the seeker waits out the start delay";
    EXPECT_FALSE(Unit(0)->_enemyBehaviour->Enabled());
    RunToOutcome(10);

    const double released = FirstAt("alt_control");
    EXPECT_EQ(Events("alt_control")[0]["released"], "seeker");
    EXPECT_GT(released - start, 3.0) << "the first one-second tick after the 3 s delay";
    EXPECT_LE(released - start, 4.0 + 1e-6);
    const auto caught = Events("alt_caught");
    ASSERT_FALSE(caught.empty());
    EXPECT_EQ(caught.back()["unit"], 1);
    EXPECT_EQ(caught.back()["player"], true);
    const auto outcome = Events("alt_outcome");
    ASSERT_EQ(outcome.size(), 1u);
    EXPECT_EQ(outcome[0]["result"], "lose");
    EXPECT_EQ(outcome[0]["mode"], "hide");
    EXPECT_EQ(outcome[0]["caught"], int(caught.size()));
    EXPECT_LE(outcome[0]["t"].get<double>() - caught.back()["t"].get<double>(), 1.0) << "at the next tick";
    EXPECT_EQ(Unit(1)->GetAnimationType(), AnimationType::Died);

    // The end screen's button takes the game round to the menu, and the play freed the controllers it made.
    std::weak_ptr<PlayerController> player = Manager()->Player();
    std::weak_ptr<EnemyController> enemy = Manager()->Enemies().front();
    ContinueToMenu();
    EXPECT_TRUE(In<GameMenuState>());
    EXPECT_EQ(Manager()->EnemiesCount(), 0);
    EXPECT_FALSE(Manager()->Player());
    StepFrames(1);
    EXPECT_TRUE(player.expired());
    EXPECT_TRUE(enemy.expired());
}

TEST_F(AltPlayTest, AHidePlayIsWonAtTheTimeOutAndTheWinnerCannotBeCaughtAfterwards) {
    // A wall across the room keeps the seeker and the hiders south of the player's hider.
    UseLevel(RoomLevel(7, {{0, -5, 0}, {0, 3, 0}, {-5, -3, 0}, {5, -3, 0}, {-3, -6, 0}, {3, -6, 0}, {0, -2, 0}},
                       R"(, {"from": [-7, 0], "to": [7, 0]})", 4));
    Tap("BtnHide");
    RunToOutcome(12);
    const double timeOut = FirstAt("alt_time_out");
    ASSERT_GT(timeOut, 0.0);
    EXPECT_NEAR(timeOut - FirstAt("alt_play_started"), 3.0 + 4.0, 0.05) << "the delay, then the level's 4 s";
    const auto outcome = Events("alt_outcome");
    ASSERT_EQ(outcome.size(), 1u);
    EXPECT_EQ(outcome[0]["result"], "win");
    EXPECT_LE(outcome[0]["t"].get<double>() - timeOut, 1.0);
    EXPECT_FALSE(Unit(1)->IsDied());
    EXPECT_EQ(Unit(1)->GetAnimationType(), AnimationType::Idle) << "the winner idles";

    // Its controller is done: the joystick no longer moves it.
    const vec2 before = Unit(1)->Position();
    W().input.SetGamepadStick(vec2(1.0f, 0.0f));
    StepSeconds(0.5);
    EXPECT_EQ(Unit(1)->Position(), before);
    W().input.SetGamepadStick(vec2(0.0f));

    // The seeker brought face to face with the winner while the result shows catches nothing.
    const size_t catches = Events("alt_caught").size();
    Unit(0)->meshAgent->Warp(vec3(0.0f, 0.0f, 1.5f));
    Unit(0)->SetRotation(0.0f);
    StepSeconds(1.0);
    EXPECT_FALSE(Unit(1)->IsDied());
    EXPECT_EQ(Events("alt_caught").size(), catches);
}

TEST_F(AltPlayTest, ASeekPlayIsWonWhenThePlayerCatchesEveryHider) {
    UseLevel(RoomLevel(4, {{0, 0, 0}, {-3, 3, 0}, {3, 3, 0}, {-3, -3, 0}, {3, -3, 0}, {0, 3, 0}, {0, -3, 0}}, "", 90));
    Tap("BtnSeek");
    ASSERT_TRUE(In<GamePlaySeekState>());
    EXPECT_EQ(Manager()->EnemiesCount(), 6);
    StepSeconds(4.0);
    ASSERT_EQ(Events("alt_control").size(), 1u);
    EXPECT_EQ(Events("alt_control")[0]["released"], "player");
    ASSERT_TRUE(Manager()->Player());
    for (size_t i = 1; i < 7; ++i)
        EXPECT_FALSE(Unit(i)->_meshRenderers[0]->Enabled()) << "hider " << i << " is hidden from the seeker";

    // Steer towards the nearest free hider, as a player watching the footsteps would.
    for (int frame = 0; frame < 80 * 60 && Events("alt_outcome").empty(); ++frame) {
        const vec2 me = Unit(0)->Position();
        vec2 best(0.0f);
        float bestDistance = 1e9f;
        for (size_t i = 1; i < 7; ++i) {
            if (Unit(i)->IsDied()) continue;
            const float d = glm::distance(me, Unit(i)->Position());
            if (d < bestDistance) {
                bestDistance = d;
                best = Unit(i)->Position() - me;
            }
        }
        W().input.SetGamepadStick(glm::length(best) > 0.01f ? glm::normalize(best) : vec2(0.0f));
        StepFrames(1);
    }
    const auto outcome = Events("alt_outcome");
    ASSERT_EQ(outcome.size(), 1u) << "caught " << Manager()->CaughtCount() << " of 6";
    EXPECT_EQ(outcome[0]["result"], "win");
    EXPECT_EQ(outcome[0]["mode"], "seek");
    EXPECT_EQ(outcome[0]["caught"], 6);
    EXPECT_LE(outcome[0]["t"].get<double>() - Events("alt_caught").back()["t"].get<double>(), 1.0)
        << "won at the next tick, with time left";
    EXPECT_TRUE(Events("alt_time_out").empty());
    for (size_t i = 1; i < 7; ++i) EXPECT_TRUE(Unit(i)->_meshRenderers[0]->Enabled()) << "a caught hider is drawn";
    EXPECT_EQ(Unit(0)->GetAnimationType(), AnimationType::Idle);
}

// A freed unit is caught again, and its cage goes with it. The seeker stands facing north, then
// turns south; the player frees the hider it caught, which later walks towards the seeker (as
// every hider does 8 s into its graph).
TEST_F(AltPlayTest, AFreedUnitIsCaughtAgainAndItsCageGoesWithIt) {
    const std::string seeker = R"({"layers": [{"states": [
        {"name": "North", "loop": false, "behaviours": [{"type": "TimeNode", "time": 6}]},
        {"name": "Turn", "loop": false, "behaviours": [{"type": "RotateByNode", "angle": 180}]},
        {"name": "South", "loop": false, "behaviours": [{"type": "TimeNode", "time": 1000}]}],
      "transitions": [{"from": "North", "to": "Turn", "hasExitTime": true, "duration": 0},
                      {"from": "Turn", "to": "South", "hasExitTime": true, "duration": 0},
                      {"from": "South", "to": "North", "hasExitTime": true, "duration": 0}]}]})";
    const std::string hider = R"({"layers": [{"states": [
        {"name": "Wait", "loop": false, "behaviours": [{"type": "TimeNode", "time": 8}]},
        {"name": "Go", "loop": false, "behaviours": [{"type": "PathToNode", "position": [0, 0, -2]}]},
        {"name": "Stay", "loop": false, "behaviours": [{"type": "TimeNode", "time": 1000}]}],
      "transitions": [{"from": "Wait", "to": "Go", "hasExitTime": true, "duration": 0},
                      {"from": "Go", "to": "Stay", "hasExitTime": true, "duration": 0},
                      {"from": "Stay", "to": "Wait", "hasExitTime": true, "duration": 0}]}]})";
    // Only unit 2 starts where the seeker sees it; the other hiders wait in the far corners of a
    // room whose walls keep them out of the way.
    std::string level =
        RoomLevel(8, {{0, 0, 0}, {4, 4.2f, 0}, {0, 4.2f, 0}, {-7, 7, 0}, {7, 7, 0}, {-7, -7, 0}, {7, -7, 0}},
                  R"(, {"from": [-8, 5.5], "to": [-5.5, 5.5]}, {"from": [5.5, 5.5], "to": [8, 5.5]},
                                       {"from": [-8, -5.5], "to": [-5.5, -5.5]}, {"from": [5.5, -5.5], "to": [8, -5.5]})",
                  40, R"(, "behaviours": {"seeker": "still.json", "hider": "walk.json"})");
    UseLevel(level, {{"still.json", seeker}, {"walk.json", hider}});
    Tap("BtnHide");
    StepSeconds(4.0);
    ASSERT_EQ(Events("alt_control").size(), 1u);
    StepFrames(2);
    ASSERT_TRUE(Unit(2)->IsDied()) << "in the seeker's fan when it entered";
    ComponentPoolFactory* cages = Root()->Get<GameView>()->cagesPool.Get();
    auto cageOf = [](UnitView* unit) -> GameObject* {
        for (Transform* child : unit->GetTransform().Children())
            if (child->GetGameObject()->name.rfind("Cage", 0) == 0) return child->GetGameObject();
        return nullptr;
    };
    GameObject* cage = cageOf(Unit(2));
    ASSERT_TRUE(cage);
    const vec3 firstCatch = Unit(2)->GetTransform().Position();

    // Once the seeker looks south, the player walks over to the caught hider and frees it.
    StepSeconds(7.0);
    for (int frame = 0; frame < 5 * 60 && Unit(2)->IsDied(); ++frame) {
        const vec2 to = Unit(2)->Position() - Unit(1)->Position();
        W().input.SetGamepadStick(glm::length(to) > 0.1f ? glm::normalize(to) : vec2(0.0f));
        StepFrames(1);
    }
    W().input.SetGamepadStick(vec2(0.0f));
    std::vector<json> freed;
    for (const json& e : Events("alt_released"))
        if (e["unit"] == 2) freed.push_back(e);
    ASSERT_EQ(freed.size(), 1u);
    EXPECT_EQ(freed[0]["by"], 1) << "by the player";
    EXPECT_EQ(cageOf(Unit(2)), nullptr);
    EXPECT_EQ(cages->CountInstances(), int(Manager()->CaughtCount())) << "its cage went back to the pool";
    EXPECT_FALSE(Unit(1)->IsDied());

    // Freed, it waits and then walks towards the seeker, and is caught again on the way.
    for (int frame = 0; frame < 15 * 60 && !Unit(2)->IsDied(); ++frame) StepFrames(1);
    ASSERT_TRUE(Unit(2)->IsDied());
    GameObject* again = cageOf(Unit(2));
    ASSERT_TRUE(again);
    EXPECT_GT(glm::distance(Unit(2)->GetTransform().Position(), firstCatch), 0.5f) << "somewhere else";
    EXPECT_NEAR(glm::distance(again->GetTransform().Position(), Unit(2)->GetTransform().Position()), 0.0f, 1e-4f)
        << "the cage stands where the unit is";
    EXPECT_EQ(Events("alt_caught").back()["unit"], 2);
    EXPECT_FALSE(Unit(1)->IsDied()) << "the player stayed out of sight";
}

// The pools give back every copy at each play's end: after ten plays as many pooled objects live as
// after the first.
TEST_F(AltPlayTest, TenLevelPlaysInARowLeaveThePoolsAsTheFirstDid) {
    UseLevel(RoomLevel(6, {{0, -4, 0}, {0, -1, 180}, {-5, 5, 0}, {5, 5, 0}, {-5, -5, 0}, {5, -5, 0}, {0, 4, 0}}, "", 5,
                       R"(, "coins": [{"at": [2, 2]}, {"at": [-2, 2]}, {"at": [0, -2]}])"));
    GameView* view = Root()->Get<GameView>();
    auto pooled = [view] {
        int n = 0;
        for (ComponentPoolFactory* pool :
             {view->cagesPool.Get(), view->sparksEffectPool.Get(), view->stepsEffectPool.Get()})
            n += pool->CountInstances() + pool->CountWaiting();
        return n;
    };
    auto inUse = [view] {
        return view->cagesPool->CountInstances() + view->sparksEffectPool->CountInstances() +
               view->stepsEffectPool->CountInstances();
    };
    std::vector<int> after;
    for (int play = 0; play < 10; ++play) {
        for (int i = 0; i < 60 && !In<GameMenuState>(); ++i) StepFrames(1);
        ASSERT_TRUE(In<GameMenuState>()) << "play " << play;
        Tap(play % 2 ? "BtnSeek" : "BtnHide");
        RunToOutcome(20);
        ASSERT_EQ(int(Events("alt_outcome").size()), play + 1) << "play " << play;
        ContinueToMenu();
        EXPECT_EQ(inUse(), 0) << "play " << play << ": every copy given back";
        after.push_back(pooled());
    }
    EXPECT_EQ(after.back(), after.front()) << "pooled copies after the first play and after the tenth";
    EXPECT_GE(Events("alt_caught").size(), 5u) << "cages were used";
}


// A hide play on this level is won at its 4 s time-out (a wall keeps the seeker off the player's
// hider) and a seek play lost (a hider stands behind the wall).
std::string WallLevel() {
    return RoomLevel(7, {{0, -5, 0}, {0, 3, 0}, {-5, -3, 0}, {5, -3, 0}, {-3, -6, 0}, {3, -6, 0}, {0, -2, 0}},
                     R"(, {"from": [-7, 0], "to": [7, 0]})", 4);
}

// The end screen's one button: after the interstitial a win goes on to the next level, the last
// level's win wraps round to level 1 and a loss goes back to it, both removing the stored model;
// a second press while the advertisement is on the way moves nothing more.
TEST_F(AltPlayTest, TheEndScreenGoesOnOnceByTheOutcomeAfterTheAdvertisement) {
    UseLevel(WallLevel(), {}, 2);
    struct Play {
        const char* button;
        const char* result;
        int level, next;
        bool removed;
    };
    const Play plays[] = {{"BtnHide", "win", 1, 2, false}, {"BtnHide", "win", 2, 1, true}, {"BtnSeek", "lose", 1, 1, true}};
    int n = 0;
    for (const Play& p : plays) {
        SCOPED_TRACE(Str("play ", n + 1));
        ASSERT_TRUE(In<GameMenuState>());
        Tap(p.button);
        RunToOutcome(12);
        ASSERT_EQ(Events("alt_outcome").size(), size_t(n + 1));
        EXPECT_EQ(Events("alt_outcome").back()["result"], p.result);
        if (n == 0) SkipAdInterval();
        PressRestart();
        StepFrames(2);
        if (n == 0) {
            ASSERT_TRUE(Services::Get(W()).Ads().IsShowingFullScreen()) << "the first press shows an interstitial";
            Tap("BtnRestart");  // pressed again while it shows
        }
        RunToMenu();
        ASSERT_TRUE(In<GameMenuState>());
        const auto continues = Events("alt_continue");
        ASSERT_EQ(continues.size(), size_t(n + 1)) << "one continue per play";
        EXPECT_EQ(continues.back()["from"], p.level);
        EXPECT_EQ(continues.back()["level"], p.next);
        EXPECT_EQ(continues.back()["removed"], p.removed);
        EXPECT_EQ(Events("alt_level_loaded").back()["level"], p.next);
        EXPECT_EQ(PreferencesStore::Get(W()).HasKey("model"), !p.removed) << "the stored model";
        ++n;
    }
}

TEST_F(AltPlayTest, AnAdvertisementThatEndsAfterItsScreenHasGoneMovesNothing) {
    UseLevel(WallLevel(), {}, 2);
    Tap("BtnHide");
    RunToOutcome(12);
    SkipAdInterval();
    PressRestart();
    StepFrames(2);
    ASSERT_TRUE(Services::Get(W()).Ads().IsShowingFullScreen());
    // The play is left some other way while the advertisement shows.
    Root()->Get<GameStateManager>()->SwitchToState(std::make_shared<GameUnloadState>());
    StepSeconds(15.0);
    EXPECT_FALSE(Services::Get(W()).Ads().IsShowingFullScreen());
    EXPECT_TRUE(Events("alt_continue").empty());
    EXPECT_TRUE(In<GameMenuState>());
    EXPECT_EQ(Root()->Get<GameModel>()->Level(), 1) << "the level stays";
}


// The bot plays round after round through the screens' buttons and the joystick: every play has
// one outcome and then one continue, and the same seed repeats the whole trace.
TEST_F(AltPlayTest, TheBotPlaysRoundAfterRoundAndTheSameSeedRepeatsItsTrace) {
    const std::string level =
        RoomLevel(8, {{0, -6, 0}, {0, 5, 180}, {-6, 6, 0}, {6, 6, 0}, {-6, -2, 0}, {6, -2, 0}, {0, 1, 0}},
                  R"(, {"from": [-4, 3], "to": [4, 3]}, {"from": [-8, -4], "to": [-3, -4]})", 6);
    auto run = [&] {
        Trace::ClearMemory();
        UseLevel(level, {}, 2);
        auto& bot = W().AddSystem<AutoplayBot>(11);
        StepSeconds(60.0);
        return std::make_pair(trace.Lines(), bot.levelPlaysSeen);
    };
    const auto [first, plays] = run();
    EXPECT_GE(plays, 3);
    int started = 0, outcomes = 0, continues = 0;
    for (const std::string& l : first) {
        const json j = json::parse(l);
        const std::string e = j["event"];
        if (e == "alt_play_started") {
            EXPECT_EQ(outcomes, started) << "a play started before the last one's outcome";
            EXPECT_EQ(continues, started) << "a play started before the last one's continue";
            ++started;
        } else if (e == "alt_outcome") {
            ++outcomes;
            EXPECT_EQ(outcomes, started) << "one outcome per play";
        } else if (e == "alt_continue") {
            ++continues;
            EXPECT_EQ(continues, outcomes) << "a continue after each outcome";
            EXPECT_EQ(j["level"], j["win"] == true && j["from"] == 1 ? 2 : 1) << l;
        }
    }
    EXPECT_GE(continues, 2);
    const auto [second, again] = run();
    EXPECT_EQ(again, plays);
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(second[i], first[i]) << "line " << i;
}

}  // namespace
}  // namespace hideout::test
