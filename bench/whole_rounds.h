#pragma once
// The loop of the whole-round benchmarks of both games: each iteration steps the world until the
// bot has seen one more level play (at most five minutes of game time), and the counters give
// level plays and frames a second.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/core/world.h"

namespace hideout::bench {

template <class Bot>
void TimeWholeRounds(benchmark::State& state, World& world, const Bot& bot, double frame) {
    int64_t plays = 0;
    const uint64_t frame0 = world.time.frameCount;
    for (auto _ : state) {
        const int seen = bot.levelPlaysSeen;
        for (int i = 0; i < 60 * 300 && bot.levelPlaysSeen == seen; ++i) world.Step(frame);
        ++plays;
    }
    state.counters["level_plays_per_s"] = benchmark::Counter(double(plays), benchmark::Counter::kIsRate);
    state.counters["frames_per_s"] =
        benchmark::Counter(double(world.time.frameCount - frame0), benchmark::Counter::kIsRate);
}

}  // namespace hideout::bench
