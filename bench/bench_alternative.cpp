// The alternative game's radar views in a small walled room with a hider in it: one clipping
// update and one "who do I see" query, for the fan and for the disc, with the unit turning every
// frame (every update casts all its rays) or standing still (the update sees nothing changed).
// Reported in microseconds, against the 16.7 ms frame budget, with heap allocations per update
// (the goal is none).
#include <chrono>

#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "game/alternative/core/layer_utils.h"
#include "game/alternative/units/circle_radar_view.h"
#include "game/alternative/units/radar_view.h"

#include "allocation_counter.h"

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

}  // namespace
}  // namespace hideout

BENCHMARK_MAIN();
