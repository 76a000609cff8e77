#pragma once
// LevelFixture: one alternative-game level built from a scene file's text, with its navigation
// mesh, the screens and a root context holding what the units' controllers need, the timer driven
// by a component as the start component drives it: the framework around a level play without its
// start-up and states, for tests of units, nodes and level rules.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/alternative/config/game_config.h"
#include "game/alternative/config/game_model.h"
#include "game/alternative/core/context.h"
#include "game/alternative/core/injector.h"
#include "game/alternative/core/layer_utils.h"
#include "game/alternative/core/timer.h"
#include "game/alternative/level/game_view.h"
#include "game/alternative/level/level_scene_builder.h"
#include "game/alternative/level/level_view.h"
#include "game/alternative/level/pool_templates.h"
#include "game/alternative/level/scene_file.h"
#include "game/alternative/ui/game_hud.h"
#include "game/alternative/ui/menu_hud.h"
#include "game/alternative/ui/screens_builder.h"
#include "game/alternative/units/game_manager.h"
#include "game/alternative/units/nodes/behaviour_graph.h"
#include "game/alternative/units/unit_view.h"
#include "support/test_world.h"

namespace hideout::test {

// Units as a level file lists them: [x, z, turn] each, in the level contract's order.
inline std::string UnitList(const std::vector<vec3>& units) {
    std::string out;
    for (const vec3& u : units)
        out += Str(out.empty() ? "" : ", ", R"({"at": [)", u.x, ", ", u.y, R"(], "turn": )", u.z, "}");
    return out;
}

// A level file's text: a square room of `half` metres each way with walls round it, `walls`
// (more slabs, as text after a comma), the units, and `more` fields (text after a comma: doors,
// coins).
inline std::string RoomLevel(float half, const std::vector<vec3>& units, const std::string& walls = "",
                             float duration = 30.0f, const std::string& more = "") {
    const std::string h = Str(half);
    return Str(R"({"kind": "level", "duration": )", duration, R"(,
        "floors": [{"min": [-)",
               h, ", -", h, "], \"max\": [", h, ", ", h, R"(]}],
        "walls": [{"from": [-)",
               h, ", -", h, "], \"to\": [", h, ", -", h, R"(]},
                  {"from": [)",
               h, ", -", h, "], \"to\": [", h, ", ", h, R"(]},
                  {"from": [)",
               h, ", ", h, "], \"to\": [-", h, ", ", h, R"(]},
                  {"from": [-)",
               h, ", ", h, "], \"to\": [-", h, ", -", h, "]}", walls, R"(],
        "units": [)",
               UnitList(units), "]", more, "}");
}

// Drives the framework's timer as the start component does.
class TimerDriver : public Component {
public:
    std::shared_ptr<alt::Timer> timer;
    void Update() override {
        if (timer) timer->Update();
    }
    void LateUpdate() override {
        if (timer) timer->LateUpdate();
    }
};

class LevelFixture : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        alt::LayerUtils::DefineLayers(W());
        alt::BehaviourGraph::RegisterNodeTypes();
    }
    void TearDown() override {
        if (manager) manager->Dispose();
        root.reset();
        manager.reset();
        TestWorld::TearDown();
    }

    // A graph from a controller file's text.
    static std::shared_ptr<AnimatorController> Graph(const std::string& json) {
        alt::BehaviourGraph::RegisterNodeTypes();
        return AnimatorController::FromJson(nlohmann::json::parse(json), "test graph");
    }
    // A graph of one node (its settings object, "type" included) followed by a long wait, so the
    // unit stays in the second state once the node is done.
    static std::shared_ptr<AnimatorController> OneNode(const std::string& node) {
        return Graph(R"({"layers": [{"states": [
            {"name": "Node", "loop": false, "behaviours": [)" +
                     node + R"(]},
            {"name": "Done", "loop": false, "behaviours": [{"type": "TimeNode", "time": 1000}]}],
          "transitions": [{"from": "Node", "to": "Done", "hasExitTime": true, "duration": 0},
                          {"from": "Done", "to": "Node", "hasExitTime": true, "duration": 0}]}]})");
    }
    // Builds the level and the framework around it: the game manager, the root injector, the timer
    // (driven), the configuration, a model with the level's ground bounds, the level view and a
    // game view with the in-play display.
    alt::LevelView* Build(const std::string& levelText, std::shared_ptr<AnimatorController> seeker = nullptr,
                          std::shared_ptr<AnimatorController> hider = nullptr) {
        const alt::SceneFileResult file = alt::SceneFile::FromText(levelText, "Test.json", "Test");
        for (const auto& e : file.errors) ADD_FAILURE() << e;
        if (!file.level) return nullptr;
        auto navigation = alt::LevelSceneBuilder::Bake(*file.level);
        GameObject* levelRoot = alt::LevelSceneBuilder::Build(W(), *file.level, navigation, {seeker, hider});
        level = levelRoot->GetComponent<alt::LevelView>();

        const alt::Screens screens = alt::BuildScreens(W(), "TEST");
        screens.game->Show();
        GameObject* game = Create("Game");
        game->SetActive(false);  // the pools make their copies when it wakes
        gameView = game->AddComponent<alt::GameView>();
        gameView->gameHud = screens.game;
        gameView->menuHud = screens.menu;
        gameView->cagesPool = Pool(*game, alt::PoolTemplates::Cage(), 2);
        gameView->sparksEffectPool = Pool(*game, alt::PoolTemplates::Sparks(), 1);
        gameView->stepsEffectPool = Pool(*game, alt::PoolTemplates::Steps(), 1);
        game->SetActive(true);

        timer = std::make_shared<alt::Timer>(W().GetClock());
        game->AddComponent<TimerDriver>()->timer = timer;
        root = alt::Context::Create();
        manager = std::make_shared<alt::GameManager>();
        config = alt::GameConfig::LoadConfig();
        model = std::make_shared<alt::GameModel>(*config);
        const float h = 1000.0f;
        model->levelBounds = vec4(h, h, -h, -h);
        for (const auto& a : file.level->floors)
            model->levelBounds = vec4(std::min(model->levelBounds.x, a.min.x), std::min(model->levelBounds.y, a.min.y),
                                      std::max(model->levelBounds.z, a.max.x), std::max(model->levelBounds.w, a.max.y));
        root->Install(manager, std::make_shared<alt::Injector>(root), timer, config, model);
        root->InstallComponent(level);
        root->InstallComponent(gameView);
        root->ApplyInstall();
        return level;
    }

    alt::ComponentPoolFactory* Pool(GameObject& game, Template copied, int count) {
        GameObject* o = Create(copied.name + "Pool", &game.GetTransform());
        auto* pool = o->AddComponent<alt::ComponentPoolFactory>();
        pool->_template = std::move(copied);
        pool->_count = count;
        return pool;
    }
    // Fills the mediator from the root context and mediates `view`.
    template <class M, class V>
    std::shared_ptr<M> Attach(std::shared_ptr<M> mediator, V* view) {
        root->Get<alt::Injector>()->Inject(mediator.get());
        mediator->Mediate(view);
        return mediator;
    }

public:
    alt::UnitView* Unit(size_t i) const { return level->units[i].Get(); }
    // The first behaviour of type T on unit `i`'s graph.
    template <class T>
    T* NodeOf(size_t i) const {
        return Unit(i)->_enemyBehaviour->GetBehaviour<T>();
    }
    double Clock() const { return alt::Timer::GameTime(); }

    alt::LevelView* level = nullptr;
    alt::GameView* gameView = nullptr;
    std::shared_ptr<alt::Context> root;
    std::shared_ptr<alt::GameManager> manager;
    std::shared_ptr<alt::Timer> timer;
    std::shared_ptr<alt::GameConfig> config;
    std::shared_ptr<alt::GameModel> model;
};

}  // namespace hideout::test
