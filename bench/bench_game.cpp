// The cost of a level play: one frame with the six hiders, the seeker, their controllers, the
// catch, hearing, rescue and ground probes, the agents and the triggers (the game logic of a
// frame); the same frame with the screens up and the autoplay bot playing, in both modes; the heap
// allocations of those steady frames (the goal is none); a level play with 7, 70 and 700
// characters (the cost should grow with the characters, not with their pairs); and how many whole
// level plays a headless run gets through per second with the bot steering.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "allocation_counter.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_system.h"
#include "game/characters/hider.h"
#include "game/characters/seeker.h"
#include "game/flow/character_manager.h"
#include "game/bot/autoplay_bot.h"
#include "game/flow/game_flow.h"
#include "game/layout/game_layout.h"
#include "game/monetization/ad_manager.h"
#include "game/monetization/remote_config_control.h"
#include "game/profile/user_data.h"
#include "whole_rounds.h"

namespace hideout {
namespace {

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

constexpr double kFrame = 1.0 / 60.0;
constexpr double kBudgetSeconds = 0.0167;

// A headless game scene in a private data directory, its first level loaded.
struct GameRun {
    std::string dir;
    std::unique_ptr<World> world;
    GameFlow* flow = nullptr;

    explicit GameRun(uint64_t seed, bool withScreens = false) {
        char pattern[] = "/tmp/hideout-bench-XXXXXX";
        dir = mkdtemp(pattern) ? pattern : "/tmp";
        UserData::Unload();
        AdManager::ResetStatics();
        RemoteConfigControl::ResetStatics();
        WorldSettings s;
        s.seed = seed;
        s.virtualClock = true;
        s.dataDir = dir;
        world = std::make_unique<World>(s);
        GameLayoutOptions layout;
        layout.withScreens = withScreens;
        flow = BuildGameScene(*world, layout).flow;
        world->Step(kFrame);
    }
    ~GameRun() {
        world.reset();
        UserData::Unload();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Starts a level play in `mode` and runs through its countdown.
    void Start(GameMode mode) {
        if (mode == GameMode::Hide)
            flow->OnPlayModeHide();
        else
            flow->OnPlayModeSeek();
        for (int i = 0; i < 600 && !flow->Play().IsClockRunning(); ++i) world->Step(kFrame);
    }
    void NextLevel() {
        flow->OnGameEnd();
        flow->isReplay = true;
        flow->ClearLevel();
        flow->LoadLevel();
        world->Step(kFrame);
    }
};

void BM_LevelPlayFrame(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    GameRun run(7);
    if (!run.flow) {
        state.SkipWithError("the game scene has no game controller");
        return;
    }
    run.Start(GameMode::Hide);
    double seconds = 0.0;
    int64_t frames = 0;
    bench::FrameAllocations allocations;
    allocations.Reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        if (run.flow->Play().IsDecided()) {
            state.PauseTiming();
            run.NextLevel();
            run.Start(GameMode::Hide);
            state.ResumeTiming();
        }
        const int64_t a0 = bench::Allocations().load(std::memory_order_relaxed);
        const auto t0 = std::chrono::steady_clock::now();
        run.world->Step(kFrame);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        allocations.Add(bench::Allocations().load(std::memory_order_relaxed) - a0);
        ++frames;
    }
    const double perFrame = frames ? seconds / double(frames) : 0.0;
    state.counters["us_per_frame"] = perFrame * 1e6;
    state.counters["ratio_frame_vs_budget"] = perFrame / kBudgetSeconds;
    state.counters["allocs_median"] = allocations.Median();
    state.counters["alloc_free_share"] = allocations.FreeShare();
}
BENCHMARK(BM_LevelPlayFrame)->Unit(benchmark::kMicrosecond);

// What a player's session costs a frame: the screens up and the bot playing through them, level
// after level in whichever mode it picks. Steady frames are those of a running level play (after
// the countdown, before the end) whose frame before was one too; each mode gets its own figures.
void BM_BotLevelPlayFrame(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    GameRun run(7, true);
    if (!run.flow) {
        state.SkipWithError("the game scene has no game controller");
        return;
    }
    run.world->AddSystem<AutoplayBot>(7);
    struct ModeFigures {
        bench::FrameAllocations allocations;
        double seconds = 0.0;
    } figures[2];
    for (auto& f : figures) f.allocations.Reserve(size_t(state.max_iterations));
    double seconds = 0.0;
    bool wasSteady = false;
    for (auto _ : state) {
        const int64_t a0 = bench::Allocations().load(std::memory_order_relaxed);
        const auto t0 = std::chrono::steady_clock::now();
        run.world->Step(kFrame);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const int64_t made = bench::Allocations().load(std::memory_order_relaxed) - a0;
        seconds += s;
        const bool steady = run.flow->Play().IsClockRunning() && !run.flow->Play().IsDecided();
        if (steady && wasSteady) {
            ModeFigures& f = figures[run.flow->mode == GameMode::Seek ? 1 : 0];
            f.allocations.Add(made);
            f.seconds += s;
        }
        wasSteady = steady;
    }
    state.counters["us_per_frame"] = seconds / double(state.iterations()) * 1e6;
    const char* names[2] = {"hide", "seek"};
    for (int m = 0; m < 2; ++m) {
        ModeFigures& f = figures[m];
        const std::string n = names[m];
        state.counters[n + "_steady_frames"] = double(f.allocations.Frames());
        state.counters[n + "_us_per_frame"] =
            f.allocations.Frames() ? f.seconds / double(f.allocations.Frames()) * 1e6 : 0.0;
        state.counters[n + "_allocs_median"] = f.allocations.Median();
        state.counters[n + "_alloc_free_share"] = f.allocations.FreeShare();
    }
}
BENCHMARK(BM_BotLevelPlayFrame)->Unit(benchmark::kMicrosecond)->Iterations(30000);

// One level play in hide mode with `characters` in all: the seeker, the six hiders and extra
// computer hiders on walkable spots around the characters' places, the bot steering the player's
// hider. Frames of the running play are timed (a decided play is replayed with a new crowd).
// ratio_700_vs_7 is the 700-character frame against the 7-character one (the goal: at most 100),
// by the thread's CPU time per frame (a shared machine's other work does not count); the wall
// time is reported beside it.
void BM_CharactersFrame(benchmark::State& state) {
    static double sevenCharacters = 0.0;  // [s] per frame, from the first argument's run
    Log::SetConsoleLevel(LogLevel::Error);
    const int characters = int(state.range(0));
    GameRun run(7);
    CharacterManager* roster = run.flow ? run.flow->characterManager.Get() : nullptr;
    if (!roster || roster->hiderTemplates.empty() || roster->hiders.empty()) {
        state.SkipWithError("the game scene has no roster of hiders");
        return;
    }
    run.world->AddSystem<AutoplayBot>(7);
    // Each level play starts from the level's own six hiders (a replay loads the level again), so
    // the extra ones are added to every play.
    const NavigationSystem& nav = NavigationSystem::Get(*run.world);
    std::mt19937 random(11);
    auto populate = [&] {
        // Spots on the walkable area around the characters' places, apart from one another (a crowd
        // on one spot would measure the bodies pushing each other, not the game); closer together
        // only when the level holds no more at that spacing.
        vec3 low(1e9f), high(-1e9f);
        std::vector<vec3> taken;
        for (const Ref<Hider>& h : roster->hiders)
            if (h) taken.push_back(h->GetTransform().Position());
        if (Seeker* seeker = roster->seeker.Get()) taken.push_back(seeker->GetTransform().Position());
        for (const vec3& p : taken) {
            low = glm::min(low, p - vec3(8.0f));
            high = glm::max(high, p + vec3(8.0f));
        }
        std::uniform_real_distribution<float> x(low.x, high.x), z(low.z, high.z);
        const float y = taken.front().y;
        for (float spacing = 1.5f; int(roster->hiders.size()) + 1 < characters && spacing > 0.3f; spacing *= 0.8f) {
            for (int tries = 0; int(roster->hiders.size()) + 1 < characters && tries < characters * 50; ++tries) {
                NavMeshHit hit;
                if (!nav.SamplePosition(vec3(x(random), y, z(random)), 1.0f, hit)) continue;
                bool apart = true;
                for (const vec3& p : taken) apart = apart && glm::distance(p, hit.position) >= spacing;
                if (!apart) continue;
                GameObject* o = run.world->Instantiate(roster->hiderTemplates[0]);
                Hider* h = o ? o->GetComponent<Hider>() : nullptr;
                if (!h) continue;
                h->GetTransform().SetPosition(hit.position);
                roster->hiders.push_back(h);
                taken.push_back(hit.position);
            }
        }
        return int(roster->hiders.size()) + 1 >= characters;
    };
    if (!populate()) {
        state.SkipWithError("too few walkable spots for the extra hiders");
        return;
    }
    run.Start(GameMode::Hide);
    double seconds = 0.0, wallSeconds = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        if (run.flow->Play().IsDecided()) {
            state.PauseTiming();
            run.NextLevel();
            populate();
            run.Start(GameMode::Hide);
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        const double cpu0 = ThreadCpuSeconds();
        run.world->Step(kFrame);
        seconds += ThreadCpuSeconds() - cpu0;
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
    }
    const double perFrame = frames ? seconds / double(frames) : 0.0;
    state.counters["characters"] = double(roster->hiders.size() + 1);
    state.counters["us_per_frame"] = perFrame * 1e6;
    state.counters["us_per_frame_wall"] = frames ? wallSeconds / double(frames) * 1e6 : 0.0;
    if (characters == 7) sevenCharacters = perFrame;
    if (characters == 700 && sevenCharacters > 0.0) state.counters["ratio_700_vs_7"] = perFrame / sevenCharacters;
}
// The 7-character frame is short: it runs ten times the frames, so the ratio's denominator is
// not a few milliseconds of measurement.
BENCHMARK(BM_CharactersFrame)->Unit(benchmark::kMicrosecond)->Arg(7)->Iterations(12000);
BENCHMARK(BM_CharactersFrame)->Unit(benchmark::kMicrosecond)->Arg(70)->Arg(700)->Iterations(1200);

void BM_HeadlessLevelPlays(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    GameRun run(7);
    if (!run.flow) {
        state.SkipWithError("the game scene has no game controller");
        return;
    }
    run.world->AddSystem<AutoplayBot>(7);
    int64_t plays = 0;
    const uint64_t frame0 = run.world->time.frameCount;
    bool seek = false;
    for (auto _ : state) {
        run.Start(seek ? GameMode::Seek : GameMode::Hide);
        for (int i = 0; i < 60 * 180 && !run.flow->Play().IsDecided(); ++i) run.world->Step(kFrame);
        ++plays;
        seek = !seek;
        run.NextLevel();
    }
    state.counters["level_plays_per_s"] = benchmark::Counter(double(plays), benchmark::Counter::kIsRate);
    // Every frame stepped: the countdowns, the plays and the level changes.
    state.counters["frames_per_s"] =
        benchmark::Counter(double(run.world->time.frameCount - frame0), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessLevelPlays)->Unit(benchmark::kMillisecond)->Iterations(6);

// Whole rounds as `hideout --headless --autoplay` plays them: the bot goes through the menu, the
// play, the end screen and its advertisement to the next level, with every screen built. The
// alternative game's BM_AlternativeHeadlessLevelPlays measures the same thing for that game.
void BM_WholeHeadlessLevelPlays(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    GameRun run(7, true);
    if (!run.flow) {
        state.SkipWithError("the game scene has no game controller");
        return;
    }
    const auto& bot = run.world->AddSystem<AutoplayBot>(7);
    bench::TimeWholeRounds(state, *run.world, bot, kFrame);
}
BENCHMARK(BM_WholeHeadlessLevelPlays)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace
}  // namespace hideout

BENCHMARK_MAIN();
