// The alternative game's radar views in a small walled room with a hider in it: one clipping
// update and one "who do I see" query, for the fan and for the disc, with the unit turning every
// frame (every update casts all its rays) or standing still (the update sees nothing changed).
// Reported in microseconds, against the 16.7 ms frame budget, with heap allocations per update
// (the goal is none).
//
// And one frame of a level play on the first shipped level with its seven units (radar clipping
// and queries, agents, behaviour nodes, the catch), in microseconds against the same budget, with
// heap allocations per frame in steady play (the goal is none).
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "game/alternative/alternative_entry.h"
#include "game/alternative/bot/autoplay_bot.h"
#include "game/alternative/core/context.h"
#include "game/alternative/core/layer_utils.h"
#include "game/alternative/states/game_menu_state.h"
#include "game/alternative/states/game_play_hide_state.h"
#include "game/alternative/states/game_play_seek_state.h"
#include "game/alternative/states/game_start_behaviour.h"
#include "game/alternative/units/circle_radar_view.h"
#include "game/alternative/units/game_manager.h"
#include "game/alternative/units/radar_view.h"

#include "allocation_counter.h"
#include "whole_rounds.h"

namespace hideout {
namespace {

constexpr double kBudgetSeconds = 1.0 / 60.0;

void Box(World& world, vec3 position, vec3 size, int layer) {
    GameObject* o = world.CreateObject("Wall");
    o->SetLayer(layer);
    o->GetTransform().SetPosition(position);
    o->AddComponent<BoxCollider>()->size = size;
}

// state.range(0): 0 = the fan, 1 = the disc; state.range(1): 1 = the unit turns every frame.
void BM_RadarViewClipAndQuery(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    World world;
    alt::LayerUtils::DefineLayers(world);
    using namespace alt::AltLayer;
    // A 12 x 12 room with inner walls and doors around the unit, and a floor under it.
    Box(world, vec3(0, 1, 6), vec3(12, 2, 0.3f), Wall);
    Box(world, vec3(0, 1, -6), vec3(12, 2, 0.3f), Wall);
    Box(world, vec3(6, 1, 0), vec3(0.3f, 2, 12), Wall);
    Box(world, vec3(-6, 1, 0), vec3(0.3f, 2, 12), Wall);
    for (int i = 0; i < 8; ++i)
        Box(world, vec3(-3.5f + float(i), 1, i % 2 ? 2.5f : -2.0f), vec3(0.6f, 2, 0.3f), i % 2 ? Door : Wall);
    Box(world, vec3(0, -0.5f, 0), vec3(12, 1, 12), Floor);
    GameObject* hider = world.CreateObject("Hider");
    hider->SetLayer(Victim);
    hider->GetTransform().SetPosition(vec3(1.0f, 1.0f, 1.5f));
    hider->AddComponent<CapsuleCollider>()->radius = 0.3f;

    GameObject* unit = world.CreateObject("Seeker");
    unit->AddComponent<CapsuleCollider>()->center = vec3(0, 1, 0);
    GameObject* viewObject = world.CreateObject("Radar", &unit->GetTransform());
    viewObject->GetTransform().SetLocalPosition(vec3(0.0f, 0.1f, 0.0f));
    viewObject->AddComponent<MeshFilter>();
    alt::BaseRadarView* view = nullptr;
    if (state.range(0) == 0)
        view = viewObject->AddComponent<alt::RadarView>();
    else
        view = viewObject->AddComponent<alt::CircleRadarView>();
    const bool turning = state.range(1) != 0;
    world.Step(1.0 / 60.0);
    Physics::Get(world).SyncTransforms();
    view->UpdateClipping();

    float yaw = 0.0f;
    double seconds = 0.0;
    uint64_t allocs = 0, seen = 0;
    const uint64_t casts0 = view->LinecastCount();
    for (auto _ : state) {
        if (turning) {
            yaw += 3.0f;
            unit->GetTransform().SetEulerAngles(vec3(0.0f, yaw, 0.0f));
        }
        const uint64_t a0 = bench::Allocations().load(std::memory_order_relaxed);
        const auto t0 = std::chrono::steady_clock::now();
        view->UpdateClipping();
        seen += view->GetSeenVictim() != nullptr;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        allocs += bench::Allocations().load(std::memory_order_relaxed) - a0;
    }
    const double n = double(state.iterations());
    state.counters["us_per_update"] = seconds / n * 1e6;
    state.counters["ratio_update_vs_frame_budget"] = seconds / n / kBudgetSeconds;
    state.counters["allocs_per_update"] = double(allocs) / n;
    state.counters["casts_per_update"] = double(view->LinecastCount() - casts0) / n;
    state.counters["seen_share"] = double(seen) / n;
}
BENCHMARK(BM_RadarViewClipAndQuery)
    ->ArgNames({"disc", "turning"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMicrosecond);

constexpr double kFrame = 1.0 / 60.0;

// The alternative game headless in a private data directory, on its first level's menu.
struct AlternativeRun {
    std::string dir;
    std::unique_ptr<World> world;

    explicit AlternativeRun(uint64_t seed) {
        char pattern[] = "/tmp/hideout-bench-XXXXXX";
        dir = mkdtemp(pattern) ? pattern : "/tmp";
        WorldSettings s;
        s.seed = seed;
        s.virtualClock = true;
        s.dataDir = dir;
        world = std::make_unique<World>(s);
        alt::StartAlternativeGame(*world, ServicesOptions{});
        for (int i = 0; i < 5; ++i) world->Step(kFrame);
    }
    ~AlternativeRun() {
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::shared_ptr<alt::GameState> Current() const {
        auto* start = world->FindObjectOfType<alt::GameStartBehaviour>();
        auto root = start ? start->GetContext() : nullptr;
        auto manager = root ? root->Get<alt::GameStateManager>() : nullptr;
        return manager ? manager->Current() : nullptr;
    }
    alt::BaseGamePlayState* Play() const { return dynamic_cast<alt::BaseGamePlayState*>(Current().get()); }
    // From a decided play through the end screen's button (and its advertisement) to the next menu.
    void Continue() {
        UiSystem& ui = UiSystem::Get(*world);
        for (int i = 0; i < 120 && !ui.FindVisibleButton(*world, "BtnRestart"); ++i) world->Step(kFrame);
        ui.PressButtonNamed(*world, "BtnRestart");
        for (int i = 0; i < 60 * 60 && !dynamic_cast<alt::GameMenuState*>(Current().get()); ++i) world->Step(kFrame);
    }
    // From the menu into a play of `mode` (0 hide, 1 seek), past its start delay.
    bool Start(int mode) {
        for (int i = 0; i < 600 && !dynamic_cast<alt::GameMenuState*>(Current().get()); ++i) world->Step(kFrame);
        if (!UiSystem::Get(*world).PressButtonNamed(*world, mode == 0 ? "BtnHide" : "BtnSeek")) return false;
        for (int i = 0; i < 5 * 60; ++i) world->Step(kFrame);
        return Play() != nullptr;
    }
};

// state.range(0): 0 = a hide play (the computer seeker hunts), 1 = a seek play (the hiders run
// from a seeker that stands).
void BM_AlternativeLevelPlayFrame(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    const int mode = int(state.range(0));
    AlternativeRun run(7);
    if (!run.Start(mode)) {
        state.SkipWithError("the alternative game did not reach a level play");
        return;
    }
    double seconds = 0.0;
    uint64_t allocs = 0, frames = 0, allocating = 0;
    for (auto _ : state) {
        if (run.Play() == nullptr || run.Play()->IsDecided()) {
            state.PauseTiming();
            run.Continue();
            run.Start(mode);
            state.ResumeTiming();
        }
        const uint64_t a0 = bench::Allocations().load(std::memory_order_relaxed);
        const auto t0 = std::chrono::steady_clock::now();
        run.world->Step(kFrame);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const uint64_t made = bench::Allocations().load(std::memory_order_relaxed) - a0;
        allocs += made;
        allocating += made > 0;
        ++frames;
    }
    const double n = frames ? double(frames) : 1.0;
    state.counters["us_per_frame"] = seconds / n * 1e6;
    state.counters["ratio_frame_vs_budget"] = seconds / n / kBudgetSeconds;
    state.counters["allocs_per_frame"] = double(allocs) / n;
    // Frames that allocate at all: the ones with an event (a catch, the seeker's entry, a node's
    // first run on a unit, the outcome); a frame of steady play allocates nothing.
    state.counters["allocating_frame_share"] = double(allocating) / n;
}
BENCHMARK(BM_AlternativeLevelPlayFrame)->ArgNames({"seek"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Whole rounds with the bot as the player, as `hideout --alternative --headless --autoplay` plays
// them: the menu, a play in the mode the bot picks, the end screen, its advertisement, the unload
// and the load of the next level. One iteration is one round.
void BM_AlternativeHeadlessLevelPlays(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    AlternativeRun run(7);
    const auto& bot = run.world->AddSystem<alt::AutoplayBot>(7);
    bench::TimeWholeRounds(state, *run.world, bot, kFrame);
}
BENCHMARK(BM_AlternativeHeadlessLevelPlays)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace
}  // namespace hideout

BENCHMARK_MAIN();
