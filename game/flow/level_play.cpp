/*
 * Tracks one play through a few flags and a countdown: Reset and Begin refill the clock, Advance
 * drains it only while the play is undecided and the clock runs, and Decide latches the outcome.
 */
#include "game/flow/level_play.h"

namespace hideout {

namespace {
constexpr float kClockExtra = 0.25f;  // [s] the clock starts a little above the level's duration
}

void LevelPlay::Reset(float duration, int minCatches) {
    minCatches_ = minCatches;
    playing_ = false;
    caught_ = rescued_ = coins_ = 0;
    decided_ = false;
    clockRunning_ = false;
    duration_ = duration;
    time_ = duration_ + kClockExtra;
}

// Leaves the counters and clockRunning_ as they are, so Reset belongs before it.
void LevelPlay::Begin(float duration) {
    decided_ = false;
    playing_ = true;
    duration_ = duration;
    time_ = duration_ + kClockExtra;
}

LevelPlay::Tick LevelPlay::Advance(float dt) {
    if (!IsRunning() || !clockRunning_) return Tick::Idle;
    time_ -= dt;
    if (time_ < 0.0f) {
        playing_ = false;
        return Tick::TimedOut;
    }
    return Tick::Counting;
}

bool LevelPlay::Decide() {
    if (decided_) return false;
    decided_ = true;
    return true;
}

}  // namespace hideout
