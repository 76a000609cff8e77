#pragma once
// Balance plays of the alternative game: one level play in a chosen level and mode, in a fresh
// headless game with a fixed seed, the bot as the player, read back from the trace. The balance
// tool (hideout-balance --alternative) runs many and prints the win rates per level and mode.
#include <cstdint>
#include <string>

namespace hideout::alt {

struct BalancePlayConfig {
    int level = 1;             // build index of the level scene (1-based)
    bool seek = false;         // the mode: seek, else hide
    uint64_t seed = 1;         // world seed; the bot's seed is drawn from it
    std::string dataDir;       // scratch directory, emptied before the play
    std::string contentDir;    // empty: the built-in content path
    double timeLimit = 600.0;  // [s of game time] a play that runs longer is given up
};

struct BalancePlayResult {
    bool finished = false;     // an outcome was reached
    bool win = false;
    int catches = 0;           // units caught at the outcome
    int rescues = 0;           // rescues in the play
    float firstCatch = -1.0f;  // [s] from the start delay's end to the first catch; -1: none
    float endTime = -1.0f;     // [s] from the start delay's end to the outcome
    float duration = 0.0f;     // [s] the level's play time
};

BalancePlayResult RunBalancePlay(const BalancePlayConfig& config);

// How many level scenes the build list of `contentDir` (empty: the built-in content) names.
int BalanceLevelCount(const std::string& contentDir);

}  // namespace hideout::alt
