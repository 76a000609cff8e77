#pragma once
// Balance runs: level plays started directly in a chosen level and mode, each in a fresh headless
// game with a fixed seed, with the autoplay bot as the player (playing fair, no thrown plays),
// and the statistics of many such plays per level and mode.
#include <cstdint>
#include <string>
#include <vector>

#include "game/common/game_mode.h"

namespace hideout {

struct BalancePlayConfig {
    int level = 1;  // profile level (1-based)
    GameMode mode = GameMode::Hide;
    uint64_t seed = 1;         // world seed; the bot's seed is drawn from it
    std::string dataDir;       // scratch directory, emptied before the play
    std::string contentDir;    // empty: the built-in content path
    double timeLimit = 600.0;  // [s of game time] a play that runs longer is given up
    // [s] when > 0, replaces the level's duration (tuning: one long play shows every shorter one).
    float durationOverride = 0.0f;
    // [units/s] when > 0, full deflection of the play joystick runs the steered character this
    // fast (still within its controller's cap) instead of the game's own top speed.
    float topSpeed = 0.0f;
};

struct BalancePlayResult {
    int level = 1;
    GameMode mode = GameMode::Hide;
    uint64_t seed = 0;
    bool finished = false;  // an outcome was reached
    bool win = false;
    int catches = 0;           // hiders caught at the outcome (the flow's count)
    int rescues = 0;           // hiders the user's hider freed (hide mode)
    float firstCatch = -1.0f;  // [s] from the end of the countdown to the first catch; -1 none
    float duration = 0.0f;     // [s] the level's play time
    int minCatches = 0;        // the level's catches needed in seek mode
    float endTime = -1.0f;     // [s] from the end of the countdown to the outcome
    // [s] from the end of the countdown until the caught count first reached k + 1; -1 never.
    // In seek mode nobody frees a hider, so the outcome for any shorter duration and any minimum
    // can be read from these.
    float reachedCount[6] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
    float endX = 0.0f, endZ = 0.0f;  // [units] the user's character at the end, in level coordinates
};

// Plays one level play and reports what the flow recorded: the outcome line of the trace for
// the result, catches and rescues, the first caught line for the time of the first catch.
BalancePlayResult RunBalancePlay(const BalancePlayConfig& config);

// Sums over the plays of one level and mode.
struct BalanceStats {
    int level = 1;
    GameMode mode = GameMode::Hide;
    float duration = 0.0f;
    int minCatches = 0;
    int plays = 0;
    int wins = 0;
    int losses = 0;
    int unfinished = 0;
    double catchSum = 0.0;
    double rescueSum = 0.0;
    int firstCatchPlays = 0;  // plays with at least one catch
    double firstCatchSum = 0.0;

    void Add(const BalancePlayResult& r);
    double WinRate() const { return plays ? double(wins) / plays : 0.0; }
    double MeanCatches() const { return plays ? catchSum / plays : 0.0; }
    double MeanRescues() const { return plays ? rescueSum / plays : 0.0; }
    double MeanFirstCatch() const { return firstCatchPlays ? firstCatchSum / firstCatchPlays : -1.0; }
};

// One row per level and mode, in level order and then hide before seek. Results may come in any
// order; they are sorted by seed first so that the sums do not depend on it.
std::vector<BalanceStats> SummariseBalance(std::vector<BalancePlayResult> results);

// The table: plain text columns, or a Markdown table.
std::string FormatBalanceTable(const std::vector<BalanceStats>& rows, bool markdown);

// A result as one text line and back (worker processes hand results to the parent this way).
std::string BalanceResultToLine(const BalancePlayResult& r);
bool BalanceResultFromLine(const std::string& line, BalancePlayResult& r);

}  // namespace hideout
