// The alternative game's start-up, level loading, menu and unload, headless on the shipped scenes
// (and on small broken ones).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/preferences_store.h"
#include "engine/navigation/navigation_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/alternative/alternative_entry.h"
#include "game/alternative/config/game_model.h"
#include "game/alternative/core/context.h"
#include "game/alternative/core/timer.h"
#include "game/alternative/level/game_view.h"
#include "game/alternative/level/level_view.h"
#include "game/alternative/states/game_load_state.h"
#include "game/alternative/states/game_menu_state.h"
#include "game/alternative/states/game_play_hide_state.h"
#include "game/alternative/states/game_start_behaviour.h"
#include "game/alternative/states/game_unload_state.h"
#include "game/alternative/ui/game_hud.h"
#include "game/alternative/ui/menu_hud.h"
#include "game/alternative/units/unit_view.h"
#include "support/test_world.h"
#include "support/trace_capture.h"

namespace hideout::test {
namespace {

using namespace alt;

// Runs the whole game in a test world. The helpers look objects up afresh at each call and keep no
// pointers, since tests replace the world, unload scenes and destroy the start object between
// calls.
class AltStartupTest : public TestWorld {
protected:
    // Tests call this themselves instead of having it done in SetUp, so that they can first write
    // a stored model or point the world at other content.
    void Start() {
        StartAlternativeGame(W(), ServicesOptions{});
    }
    GameStartBehaviour* Behaviour() const { return world_->FindObjectOfType<GameStartBehaviour>(); }
    // The returned pointer shares ownership of the context. A test that checks whether the context
    // is released must first drop its own copy.
    std::shared_ptr<Context> Root() const {
        GameStartBehaviour* b = Behaviour();
        return b ? b->GetContext() : nullptr;
    }
    // Null if any link is missing: the start object, its context, the state manager or a current
    // state. In() relies on this, because a dynamic_cast of null is null and the answer is then
    // simply false.
    std::shared_ptr<GameState> Current() const {
        auto root = Root();
        auto manager = root ? root->Get<GameStateManager>() : nullptr;
        return manager ? manager->Current() : nullptr;
    }
    template <class S>
    bool In() const {
        return dynamic_cast<S*>(Current().get()) != nullptr;
    }
    GameView* View() const { return world_->FindObjectOfType<GameView>(); }
    // A fresh world that reads its content from `dir`.
    void UseContent(const std::string& dir) {
        // The old world is destroyed before the new one is built, so the two never exist together.
        // Seed and data folder stay the same; only the content folder changes.
        world_.reset();
        WorldSettings s;
        s.seed = seed_;
        s.dataDir = dataDir_.Path();
        s.contentDir = dir;
        world_ = std::make_unique<World>(s);
    }
    // The names of the entered states, oldest first, taken from the trace. Tests can thus see
    // states that came and went within a single frame.
    std::vector<std::string> States() const {
        std::vector<std::string> out;
        for (const std::string& l : trace.Lines())
            if (l.find("\"event\":\"alt_state\"") != std::string::npos) {
                // The 9 is the length of the searched text "state":" with its quotes and colon, so
                // the copy starts at the first letter of the name and ends before the closing
                // quote.
                const auto at = l.find("\"state\":\"") + 9;
                out.push_back(l.substr(at, l.find('"', at) - at));
            }
        return out;
    }
    // Searches from the end, so after a reload it gives the newest level. The result is empty if
    // no level has been loaded.
    std::string LevelLoadedLine() const {
        for (auto it = trace.Lines().rbegin(); it != trace.Lines().rend(); ++it)
            if (it->find("alt_level_loaded") != std::string::npos) return *it;
        return {};
    }
    // A member of the fixture, so it is in place before Start() and records the first states too.
    // It also outlives a TearDown and SetUp inside a test, which is why the loops below clear the
    // trace memory for each case.
    TraceCapture trace;
};

TEST_F(AltStartupTest, StartUpWalksInitializeLoadAndMenuWithTheLevelsName) {
    Start();
    StepFrames(1);
    // The initialize state chains into the load state inside one call; the menu waits for the level.
    EXPECT_EQ(States(), (std::vector<std::string>{"GameInitializeState", "GameLoadState"}));
    StepFrames(2);
    EXPECT_EQ(States(), (std::vector<std::string>{"GameInitializeState", "GameLoadState", "GameMenuState"}));
    // The whole line is compared, so a change in field order or number format fails as well. The
    // time 0.033 is 2/60 s rounded to three places.
    EXPECT_EQ(
        LevelLoadedLine(),
        R"({"t":0.033,"event":"alt_level_loaded","level":1,"scene":"Courtyard","units":7,"coins":10,"doors":7,"duration":40.0})");

    ASSERT_TRUE(View());
    EXPECT_EQ(W().SceneCount(), 2) << "the start scene and the level, side by side";
    EXPECT_EQ(W().ActiveScene().name, "Courtyard");
    MenuHud* menu = View()->menuHud.Get();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->IsShown());
    EXPECT_EQ(menu->txtLevelName->text, "Courtyard");
    EXPECT_FALSE(View()->gameHud->IsShown());
    EXPECT_EQ(View()->cameraFollower->Zoom(), 88.0f) << "the menu's zoom, at once";
    EXPECT_EQ(W().time.targetFrameRate, 60);

    // The root context holds what the states share, and the ground bounds come from the level's
    // navigation mesh (the Courtyard's floor is 20 x 28, less the walls' margin).
    auto root = Root();
    auto model = root->Get<GameModel>();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->Level(), 1);
    // The floor reaches from -10 to 10 in x and from -14 to 14 in z. Less a margin of 0.35, that
    // gives -9.65 for the least x and 13.65 for the greatest z, which are the bounds' x and w.
    EXPECT_NEAR(model->levelBounds.x, -9.65f, 0.3f);
    EXPECT_NEAR(model->levelBounds.w, 13.65f, 0.3f);
    EXPECT_TRUE(root->Get<LevelView>());
    EXPECT_TRUE(root->Get<Timer>());

    // A mode button leads to its play; the menu goes and the play's zoom runs as a tween.
    ASSERT_TRUE(UiSystem::Get(W()).PressButtonNamed(W(), "BtnHide"));
    EXPECT_TRUE(In<GamePlayHideState>());
    EXPECT_FALSE(menu->IsShown());
    EXPECT_TRUE(View()->gameHud->IsShown());
    StepSeconds(0.5);
    // After 0.5 s the zoom must be strictly between 88 and 60, which rules out both a jump and a
    // tween that never started. By 1.1 s it must have arrived.
    const float midway = View()->cameraFollower->Zoom();
    EXPECT_LT(midway, 88.0f);
    EXPECT_GT(midway, 60.0f);
    StepSeconds(0.6);
    EXPECT_NEAR(View()->cameraFollower->Zoom(), 60.0f, 0.01f);
}

TEST_F(AltStartupTest, AStoredLevelOutsideTheBuildListIsBroughtBackToLevelOne) {
    // `reported` works in both directions: a bad value must raise the problem count, and a good
    // one must leave it alone.
    struct Case {
        const char* stored;
        int loaded;
        bool reported;
    };
    // Level numbers are build indices, so 0 would be the start scene itself. 3 is the last level
    // in the list and is kept, while 4 is the first number past its end.
    const Case cases[] = {
        {R"({"Level": 0})", 1, true}, {R"({"Level": -3})", 1, true}, {R"({"Level": 999})", 1, true},
        {R"({"Level": 4})", 1, true}, {R"({"Level": 3})", 3, false}, {R"(not json)", 1, true},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh world, since the game can't be started twice in the same one. The
        // order matters: the stored text goes in after SetUp and before Start.
        TearDown();
        SetUp();
        Trace::ClearMemory();
        PreferencesStore::Get(W()).SetString("model", c.stored);
        // The counter is a running total, so only its growth during this case says anything.
        const int problems = hideout::Log::ProblemCount();
        Start();
        StepFrames(3);
        EXPECT_TRUE(In<GameMenuState>()) << c.stored;
        // The comma belongs to the searched text: without it, level 1 would also match a level 10.
        EXPECT_NE(LevelLoadedLine().find(Str("\"level\":", c.loaded, ",")), std::string::npos) << c.stored;
        EXPECT_EQ(hideout::Log::ProblemCount() > problems, c.reported) << c.stored;
        const std::vector<std::string> states = States();
        // A single load state shows that the number was corrected before loading, not by loading a
        // wrong scene and trying again.
        EXPECT_EQ(std::count(states.begin(), states.end(), "GameLoadState"), 1) << c.stored;
        EXPECT_EQ(W().SceneCount(), 2) << c.stored << ": the start scene is never loaded twice";
        const auto stored = nlohmann::json::parse(PreferencesStore::Get(W()).GetString("model"), nullptr, false);
        // The default 0 equals none of the expected levels, so a stored object without the field
        // fails too.
        EXPECT_EQ(stored.value("Level", 0), c.loaded) << c.stored << ": the stored model is in range again";
    }
}

// Level scenes that cannot be played are reported by name and skipped for the next level.
TEST_F(AltStartupTest, AnUnplayableLevelSceneIsReportedAndSkipped) {
    struct Case {
        const char* what;
        SceneBuilder build;
        const char* message;
    };
    // Makes a scene builder that runs later, when the scene is loaded. It captures by value
    // because this function's parameters are gone by then. Destroying unit 2 leaves its entry in
    // the view's list, so the count is still seven while one entry refers to nothing.
    auto unitsOnly = [](int count, bool destroyOne) {
        return [count, destroyOne](World& w, const Scene&) {
            auto* view = w.CreateObject("Level")->AddComponent<LevelView>();
            for (int i = 0; i < count; ++i)
                view->units.push_back(w.CreateObject(Str("Unit ", i))->AddComponent<UnitView>());
            if (destroyOne) w.Destroy(view->units[2]->GetGameObject());
        };
    };
    // The last two cases have the full seven units, so the count can't be what rules them out. The
    // five-unit case is two short.
    const Case cases[] = {
        {"no level view", [](World& w, const Scene&) { w.CreateObject("Level"); }, "has no LevelView"},
        {"five units", unitsOnly(5, false), "has 5 units"},
        {"a destroyed unit", unitsOnly(7, true), "lists a unit that does not exist"},
        {"no navigation mesh", unitsOnly(7, false), "has no navigation mesh"},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Trace::ClearMemory();
        Start();
        // Start() has registered the shipped scenes by now, so the added scene gets the last
        // index. The model is read only when frames run, so storing that index after Start() is
        // still early enough.
        const int broken = W().AddSceneToBuildList("Broken", c.build);
        PreferencesStore::Get(W()).SetString("model", Str("{\"Level\":", broken, "}"));
        // One frame more than a plain start takes, because the broken scene is tried before the
        // Courtyard is loaded.
        StepFrames(4);
        EXPECT_TRUE(In<GameMenuState>()) << c.what;
        // The last level wraps round to the first.
        EXPECT_NE(LevelLoadedLine().find("\"scene\":\"Courtyard\""), std::string::npos) << c.what;
        EXPECT_EQ(W().GetSceneByName("Broken"), nullptr) << c.what << ": unloaded";
        EXPECT_EQ(W().SceneCount(), 2) << c.what;
        // The model moves on with the skip. If it still named the broken level, the next load
        // would run into it again.
        EXPECT_EQ(Root()->Get<GameModel>()->Level(), 1) << c.what;
    }
}

// Shipped files that cannot be used: reported when the build list is registered, reported again
// when their level comes up, and the program goes on on its start scene.
TEST_F(AltStartupTest, WithNoPlayableLevelTheGameSaysSoAndStaysOnItsStartScene) {
    TempDir content;
    const std::string alt = content.File("alternative");
    std::filesystem::create_directories(alt);
    // This must come before UseContent: until then W() still finds the shipped content, from which
    // the good start scene is copied.
    std::filesystem::copy_file(W().ContentPath("alternative/Start.json"), alt + "/Start.json");
    // The stream is a temporary, so the file is written and closed at the end of the statement,
    // before the game reads it.
    std::ofstream(alt + "/scenes.json") << R"({"scenes": ["Start.json", "Broken.json", "Missing.json"]})";
    std::ofstream(alt + "/Broken.json") << R"({"kind": "level", "duration": "long", "floors": [], "units": []})";
    // Replaces the world, so the problem count is taken after it and covers the game's own start
    // only.
    UseContent(content.Path());
    const int problems = hideout::Log::ProblemCount();
    Start();
    EXPECT_GE(hideout::Log::ProblemCount(), problems + 4) << "duration, floors, units, the missing file";
    // A normal start is in the menu after three frames. Thirty leave ample time for a wrong switch
    // to the menu or a repeated load to show up.
    StepFrames(30);
    EXPECT_TRUE(In<GameLoadState>());
    EXPECT_EQ(LevelLoadedLine(), "");
    EXPECT_EQ(W().SceneCount(), 1) << "only the start scene";
    EXPECT_EQ(W().ActiveScene().name, "Start");
    // The load state was entered once and is still current: failing on both levels doesn't make it
    // restart itself.
    EXPECT_EQ(States(), (std::vector<std::string>{"GameInitializeState", "GameLoadState"}));
}

TEST_F(AltStartupTest, UnloadReloadsTheModelsLevelAndTheMenuComesBack) {
    Start();
    StepFrames(3);
    ASSERT_TRUE(In<GameMenuState>());
    // A weak pointer watches the model without keeping it alive; a shared one would make the
    // expiry check below fail. The Ref to the level view likewise turns false once its object is
    // destroyed.
    std::weak_ptr<GameModel> firstModel = Root()->Get<GameModel>();
    Ref<LevelView> firstLevel(Root()->Get<LevelView>());
    // The unload state is given no level. The next load takes the number from the model, so it
    // must be set before the switch.
    Root()->Get<GameModel>()->SetLevel(2);
    Root()->Get<GameStateManager>()->SwitchToState(std::make_shared<GameUnloadState>());
    // One frame covers both the removal of the level scene and the step into the load state, with
    // the start scene active in between.
    StepFrames(1);
    EXPECT_FALSE(firstLevel) << "the level scene went";
    EXPECT_TRUE(In<GameLoadState>());
    EXPECT_EQ(W().ActiveScene().name, "Start");
    StepFrames(2);
    ASSERT_TRUE(In<GameMenuState>());
    EXPECT_EQ(View()->menuHud->txtLevelName->text, "Farmhouse");
    EXPECT_NE(Root()->Get<LevelView>(), nullptr);
    // Were the old mesh left behind, the count would be 2, and units on the new level could find
    // paths over the old floor.
    EXPECT_EQ(NavigationSystem::Get(W()).InstanceCount(), 1) << "the old level took its mesh along";
    StepFrames(1);
    EXPECT_TRUE(firstModel.expired()) << "each load registers a new model in place of the old";
    const std::vector<std::string> states = States();
    // Six states have been entered by now, so stepping back three from the end stays within the
    // list. The first three belong to the start-up.
    const std::vector<std::string> tail(states.end() - 3, states.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"GameUnloadState", "GameLoadState", "GameMenuState"}));
}

TEST_F(AltStartupTest, TheStartObjectOwnsEverythingTheGameMade) {
    Start();
    StepFrames(3);
    ASSERT_TRUE(In<GameMenuState>());
    auto root = Root();
    // Weak pointers are taken to each shared object while the game runs. One still alive after the
    // start object is gone points to an owner elsewhere or to a cycle of shared pointers.
    std::weak_ptr<Context> context = root;
    std::weak_ptr<GameStateManager> manager = root->Get<GameStateManager>();
    std::weak_ptr<Injector> injector = root->Get<Injector>();
    std::weak_ptr<Timer> timer = root->Get<Timer>();
    std::weak_ptr<GameModel> model = root->Get<GameModel>();
    std::weak_ptr<GameState> menu = Current();
    // This local copy would itself keep the context alive, and through it what the context holds.
    root.reset();
    W().Destroy(Behaviour()->GetGameObject());
    // The destroyed object is given a frame to go before the pointers are checked.
    StepFrames(1);
    EXPECT_TRUE(context.expired());
    EXPECT_TRUE(manager.expired());
    EXPECT_TRUE(injector.expired());
    EXPECT_TRUE(timer.expired());
    EXPECT_TRUE(model.expired());
    EXPECT_TRUE(menu.expired());
    EXPECT_EQ(View(), nullptr);
}

// A missing tuning value ends the call that asked for it; the engine logs it and goes on.
TEST_F(AltStartupTest, AMissingTuningValueEndsOnlyTheCallThatAskedForIt) {
    Start();
    // After one frame the config exists but the menu has not been entered. The value is thus
    // removed just before the menu asks for its zoom.
    StepFrames(1);
    Root()->Get<GameConfig>()->paramsMap.erase(GameParam::CameraMenuZoom);
    const int problems = hideout::Log::ProblemCount();
    StepFrames(2);
    EXPECT_TRUE(In<GameMenuState>()) << "entered; its Initialize ended at the missing value";
    EXPECT_GT(hideout::Log::ProblemCount(), problems);
    // Time that still advances shows that the failed call didn't stop the later updates.
    const double before = Root()->Get<Timer>()->Time();
    StepFrames(10);
    EXPECT_GT(Root()->Get<Timer>()->Time(), before) << "the game goes on";
}

}  // namespace
}  // namespace hideout::test
