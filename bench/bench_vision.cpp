// The seeker's view fan rebuilt every frame in a small walled room: the ray casts and the mesh
// refill, at 10, 30 and 90 triangles, with heap allocations per rebuild (the goal is none).
#include <atomic>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "game/common/game_layers.h"
#include "game/vision/radar_controller.h"

#include "allocation_counter.h"

namespace hideout {
namespace {

void Wall(World& world, vec3 position, vec3 size, int layer) {
    GameObject* o = world.CreateObject("Wall");
    o->SetLayer(layer);
    o->GetTransform().SetPosition(position);
    o->AddComponent<BoxCollider>()->size = size;
}

void BM_FanRebuild(benchmark::State& state) {
    World world;
    DefineGameLayers(world);
    // A 12 x 12 room with a few inner walls and doors, and floor boxes the rays must ignore.
    Wall(world, vec3(0, 1, 6), vec3(12, 2, 0.3f), GameLayer::Wall);
    Wall(world, vec3(0, 1, -6), vec3(12, 2, 0.3f), GameLayer::Wall);
    Wall(world, vec3(6, 1, 0), vec3(0.3f, 2, 12), GameLayer::Wall);
    Wall(world, vec3(-6, 1, 0), vec3(0.3f, 2, 12), GameLayer::Wall);
    for (int i = 0; i < 8; ++i)
        Wall(world, vec3(-4.0f + float(i), 1, 2.0f + float(i % 3)), vec3(0.6f, 2, 0.3f),
             i % 2 ? GameLayer::Door : GameLayer::Wall);
    for (int i = 0; i < 16; ++i)
        Wall(world, vec3(-6.0f + float(i % 4) * 3.0f, -0.5f, -6.0f + float(i / 4) * 3.0f), vec3(3, 1, 3),
             GameLayer::Floor);

    GameObject* seeker = world.CreateObject("Seeker");
    GameObject* fan = world.CreateObject("Fan");
    auto* holder = fan->AddComponent<MeshFilter>();
    auto* radar = fan->AddComponent<RadarController>();
    radar->target = seeker;
    radar->meshHolder = holder;
    radar->radius = 7.0f;
    radar->fov = 90.0f;
    radar->resolution = int(state.range(0));
    radar->offset = vec3(0.0f, 0.5f, 0.0f);
    world.Step(1.0 / 60.0);  // Start and the first rebuild
    Physics::Get(world).SyncTransforms();

    float yaw = 0.0f;
    uint64_t allocs = 0;
    for (auto _ : state) {
        // The seeker turns a little every frame, as it does while looking around.
        yaw += 3.0f;
        seeker->GetTransform().SetEulerAngles(vec3(0.0f, yaw, 0.0f));
        const uint64_t a0 = bench::Allocations().load(std::memory_order_relaxed);
        radar->Rebuild();
        allocs += bench::Allocations().load(std::memory_order_relaxed) - a0;
        benchmark::DoNotOptimize(holder->mesh->vertices.data());
    }
    state.counters["rays"] = double(radar->resolution + 1);
    state.counters["allocs_per_rebuild"] = double(allocs) / double(state.iterations());
    state.counters["rays_per_s"] =
        benchmark::Counter(double(state.iterations()) * double(radar->resolution + 1), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FanRebuild)->Arg(10)->Arg(30)->Arg(90)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hideout

BENCHMARK_MAIN();
