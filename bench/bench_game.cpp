// The cost of a level play: one frame with the six hiders, the seeker, their controllers, the
// catch, hearing, rescue and ground probes, the agents and the triggers; and how many whole level
// plays a headless run gets through per second with the autoplay bot steering.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/bot/autoplay_bot.h"
#include "game/flow/game_flow.h"
#include "game/layout/game_layout.h"
#include "game/monetization/ad_manager.h"
#include "game/monetization/remote_config_control.h"
#include "game/profile/user_data.h"

namespace hideout {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kBudgetSeconds = 0.0167;

// A headless game scene in a private data directory, its first level loaded.
struct GameRun {
    std::string dir;
    std::unique_ptr<World> world;
    GameFlow* flow = nullptr;

    explicit GameRun(uint64_t seed) {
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
        layout.withScreens = false;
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
    for (auto _ : state) {
        if (run.flow->Play().IsDecided()) {
            state.PauseTiming();
            run.NextLevel();
            run.Start(GameMode::Hide);
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        run.world->Step(kFrame);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
    }
    const double perFrame = frames ? seconds / double(frames) : 0.0;
    state.counters["us_per_frame"] = perFrame * 1e6;
    state.counters["ratio_frame_vs_budget"] = perFrame / kBudgetSeconds;
}
BENCHMARK(BM_LevelPlayFrame)->Unit(benchmark::kMicrosecond);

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

}  // namespace
}  // namespace hideout

BENCHMARK_MAIN();
