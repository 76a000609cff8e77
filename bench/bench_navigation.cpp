// Navigation costs: baking a level of the game's size and every shipped level, path queries (with
// raw Detour as the baseline), and the per-frame agent update for a level's 7 agents and for 700.
#include <benchmark/benchmark.h>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_builder.h"
#include "engine/navigation/navigation_system.h"
#include "game/flow/level_asset.h"
#include "game/flow/level_template_loader.h"

namespace hideout {
namespace {

NavMeshBuildSource Wall(float x, float z, float sx, float sz) {
    return NavMeshBuildSource::Box(vec3(x, 1.0f, z), vec3(sx, 2.0f, sz), quat{1, 0, 0, 0}, NavMeshArea::NotWalkable);
}

// A 20 x 30 level like the game's: outer walls, rooms split by 0.2-1 thick walls with 2 m doors,
// a few crates, and a raised floor reached by a ramp.
std::vector<NavMeshBuildSource> GameSizedLevel() {
    std::vector<NavMeshBuildSource> s;
    s.push_back(NavMeshBuildSource::Box(vec3(0, -0.5f, 0), vec3(20, 1, 30)));
    s.push_back(Wall(0, -15.2f, 20.4f, 0.4f));
    s.push_back(Wall(0, 15.2f, 20.4f, 0.4f));
    s.push_back(Wall(-10.2f, 0, 0.4f, 30));
    s.push_back(Wall(10.2f, 0, 0.4f, 30));
    // Two cross walls with doors.
    s.push_back(Wall(-6.5f, -5, 7, 0.2f));
    s.push_back(Wall(4.5f, -5, 11, 0.2f));
    s.push_back(Wall(-4.5f, 5, 11, 1.0f));
    s.push_back(Wall(6.5f, 5, 7, 1.0f));
    // A long wall with a door in the south rooms.
    s.push_back(Wall(0, -11, 0.5f, 8));
    s.push_back(Wall(0, 10.5f, 0.3f, 5));
    // Crates.
    for (int i = 0; i < 6; ++i) s.push_back(Wall(-7.0f + 2.8f * float(i), 0.0f + (i % 2 ? 1.5f : -1.5f), 1, 1));
    // Raised floor 0.8 up in the north-east corner, with a ramp down to the floor.
    s.push_back(NavMeshBuildSource::Box(vec3(6, 0.4f, 11), vec3(6, 0.8f, 6)));
    s.push_back(NavMeshBuildSource::Box(vec3(6, 0.0f, 6.9f), vec3(3, 0.3f, 3.0f), EulerToQuat(vec3(-15, 0, 0))));
    return s;
}

std::shared_ptr<NavMeshData> BakeLevel() {
    static auto data = NavMeshBuilder::Build(GameSizedLevel(), NavMeshBuildSettings{}, {}, "bench level");
    return data;
}

// Arguments: cell size in centimetres (0 = the default), 1 for a small agent (radius 0.2,
// height 1, climb 0.3, cell height 0.05), and the partition (0 watershed, 1 monotone, 2 layers).
void BM_BakeLevel(benchmark::State& state) {
    const auto sources = GameSizedLevel();
    NavMeshBuildSettings settings;
    if (state.range(0) > 0) settings.cellSize = float(state.range(0)) / 100.0f;
    if (state.range(1) > 0) {
        // The game's small-character settings.
        settings.agentRadius = 0.2f;
        settings.agentHeight = 1.0f;
        settings.agentClimb = 0.3f;
        settings.cellHeight = 0.05f;
    }
    settings.partition = NavMeshPartition(state.range(2));
    int polys = 0;
    for (auto _ : state) {
        auto data = NavMeshBuilder::Build(sources, settings, {}, "bench level");
        polys = data ? data->PolygonCount() : 0;
        benchmark::DoNotOptimize(data);
    }
    state.counters["polygons"] = polys;
    // Against one 60 Hz frame (16.7 ms): below 1 means a bake fits in a frame.
    state.counters["ratio_frame_budget"] = benchmark::Counter(
        double(state.iterations()) / 60.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BakeLevel)
    ->Args({0, 0, 0})
    ->Args({20, 0, 0})
    ->Args({30, 0, 0})
    ->Args({0, 0, 1})
    ->Args({0, 0, 2})
    ->Args({10, 1, 0})
    ->Args({10, 1, 1})
    ->Args({10, 1, 2})
    ->Args({15, 1, 0})
    ->Args({20, 1, 0})
    ->Args({20, 1, 1})
    ->Unit(benchmark::kMillisecond);

const std::vector<std::shared_ptr<LevelData>>& ShippedLevels() {
    static const auto levels = LevelTemplateLoader::LoadCatalogue(HIDEOUT_CONTENT_DIR "/levels");
    return levels;
}

// Times `bake(i)` for every shipped level once per iteration. Time is for all levels; "mean_ms"
// is one bake on average and "slowest_ms" the level with the longest bake (its fastest run, so
// one preempted run does not count).
template <class Bake>
void TimeEachShippedLevel(benchmark::State& state, size_t levelCount, Bake&& bake) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> fastest(levelCount, 1e30);
    double total = 0;
    int failed = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < levelCount; ++i) {
            const auto t0 = Clock::now();
            failed += bake(i) ? 0 : 1;
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            total += ms;
            fastest[i] = std::min(fastest[i], ms);
        }
    }
    if (failed) state.SkipWithError("a shipped level did not bake");
    state.counters["levels"] = double(levelCount);
    state.counters["mean_ms"] = total / double(state.iterations() * int64_t(levelCount));
    state.counters["slowest_ms"] = *std::max_element(fastest.begin(), fastest.end());
}

// Every shipped level baked with the game's agent and other grids; arguments: cell size in
// centimetres and the partition (edge simplification at the builder's default).
void BM_BakeShippedLevels(benchmark::State& state) {
    const auto& levels = ShippedLevels();
    if (levels.empty()) return state.SkipWithError("no shipped levels under " HIDEOUT_CONTENT_DIR "/levels");
    std::vector<std::vector<NavMeshBuildSource>> sources;
    for (const auto& l : levels) sources.push_back(LevelAsset::NavigationSources(*l));
    NavMeshBuildSettings settings = LevelAsset::NavigationSettings();
    settings.maxSimplificationError = NavMeshBuildSettings{}.maxSimplificationError;
    settings.cellSize = float(state.range(0)) / 100.0f;
    settings.partition = NavMeshPartition(state.range(1));
    TimeEachShippedLevel(state, levels.size(), [&](size_t i) {
        auto data = NavMeshBuilder::Build(sources[i], settings, {}, levels[i]->file);
        benchmark::DoNotOptimize(data);
        return data != nullptr;
    });
}
BENCHMARK(BM_BakeShippedLevels)
    ->Args({10, 0})
    ->Args({10, 1})
    ->Args({15, 0})
    ->Args({20, 0})
    ->Args({20, 1})
    ->Unit(benchmark::kMillisecond);

// The bake the game really does on a level's first load (LevelAsset::NavigationData, with the
// game's own settings), for every shipped level.
void BM_BakeShippedLevelsAsTheGameDoes(benchmark::State& state) {
    const auto& levels = ShippedLevels();
    if (levels.empty()) return state.SkipWithError("no shipped levels under " HIDEOUT_CONTENT_DIR "/levels");
    TimeEachShippedLevel(state, levels.size(), [&](size_t i) {
        LevelAsset asset;
        asset.data = levels[i];
        return asset.NavigationData() != nullptr;
    });
}
BENCHMARK(BM_BakeShippedLevelsAsTheGameDoes)->Unit(benchmark::kMillisecond);

std::vector<std::pair<vec3, vec3>> PathPairs(NavigationSystem& nav, int count) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-9.5f, 9.5f), z(-14.5f, 14.5f);
    std::vector<std::pair<vec3, vec3>> pairs;
    while (int(pairs.size()) < count) {
        NavMeshHit a, b;
        if (nav.SamplePosition(vec3(x(rng), 0, z(rng)), 1.0f, a) &&
            nav.SamplePosition(vec3(x(rng), 0, z(rng)), 1.0f, b))
            pairs.emplace_back(a.position, b.position);
    }
    return pairs;
}

// The same query straight on Detour (nearest polygons, A*, funnel) without instances or world
// transforms: the baseline of CalculatePath.
struct RawDetour {
    std::vector<unsigned char> tile;
    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtQueryFilter filter;
    dtPolyRef polys[256];
    float straight[256 * 3];
    explicit RawDetour(const NavMeshData& data) : tile(data.TileBytes()) {
        mesh->init(tile.data(), int(tile.size()), 0);
        query->init(mesh, 2048);
    }
    ~RawDetour() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
    int Path(const vec3& from, const vec3& to) {
        const float ext[3] = {1.5f, 2.0f, 1.5f};
        dtPolyRef a = 0, b = 0;
        float pa[3], pb[3];
        query->findNearestPoly(&from.x, ext, &filter, &a, pa);
        query->findNearestPoly(&to.x, ext, &filter, &b, pb);
        int n = 0, ns = 0;
        query->findPath(a, b, pa, pb, &filter, polys, &n, 256);
        query->findStraightPath(pa, pb, polys, n, straight, nullptr, nullptr, &ns, 256);
        return ns;
    }
};

void BM_CalculatePath(benchmark::State& state) {
    World world;
    NavigationSystem& nav = NavigationSystem::Get(world);
    nav.AddNavMeshData(BakeLevel());
    const auto pairs = PathPairs(nav, 256);
    NavMeshPath path;
    size_t i = 0;
    double corners = 0;
    for (auto _ : state) {
        const auto& p = pairs[i++ % pairs.size()];
        benchmark::DoNotOptimize(nav.CalculatePath(p.first, p.second, path));
        corners += double(path.corners.size());
    }
    state.counters["corners"] = corners / double(state.iterations());

    // Both over the same pairs, timed here so the ratio comes from one run.
    RawDetour raw(*BakeLevel());
    using Clock = std::chrono::steady_clock;
    const int rounds = 8;
    int sink = 0;
    const auto t0 = Clock::now();
    for (int r = 0; r < rounds; ++r)
        for (const auto& p : pairs) sink += nav.CalculatePath(p.first, p.second, path) ? 1 : 0;
    const auto t1 = Clock::now();
    for (int r = 0; r < rounds; ++r)
        for (const auto& p : pairs) sink += raw.Path(p.first, p.second);
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(sink);
    state.counters["ratio_vs_raw_detour"] =
        std::chrono::duration<double>(t1 - t0).count() / std::chrono::duration<double>(t2 - t1).count();
}
BENCHMARK(BM_CalculatePath)->Unit(benchmark::kMicrosecond);

// One frame of agent movement; arrived agents get a new random destination (planned next frame).
void BM_AgentsUpdate(benchmark::State& state) {
    const int count = int(state.range(0));
    World world;
    NavigationSystem& nav = NavigationSystem::Get(world);
    nav.AddNavMeshData(BakeLevel());
    const auto pairs = PathPairs(nav, count + 256);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < count; ++i) {
        GameObject* go = world.CreateObject("agent");
        go->GetTransform().SetPosition(pairs[size_t(i)].first);
        NavMeshAgent* a = go->AddComponent<NavMeshAgent>();
        a->radius = 0.1f;
        a->speed = 4.2f;
        a->SetDestination(pairs[size_t(i)].second);
        agents.push_back(a);
    }
    size_t next = size_t(count);
    int64_t replans = 0;
    for (auto _ : state) {
        nav.UpdateAgents(1.0f / 60.0f);
        for (NavMeshAgent* a : agents)
            if (!a->PathPending() && !a->HasPath()) {
                a->SetDestination(pairs[next++ % pairs.size()].second);
                ++replans;
            }
    }
    state.counters["agents"] = count;
    state.counters["replans_per_frame"] = double(replans) / double(state.iterations());
    // Against one 60 Hz frame.
    state.counters["ratio_frame_budget"] = benchmark::Counter(
        double(state.iterations()) / 60.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AgentsUpdate)->Arg(7)->Arg(700)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hideout

int main(int argc, char** argv) {
    hideout::Log::SetConsoleLevel(hideout::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
