#pragma once
// LevelPlay: the state of one level play: whether it runs, the level timer, the counters (catches,
// rescues, coins) and whether its outcome is decided. It decides nothing about characters or
// screens; the game controller reports to it and asks it.
#include "game/common/game_mode.h"

namespace hideout {

class LevelPlay {
public:
    enum class Tick { Idle, Counting, TimedOut };

    // A new level: nothing runs, the counters are zero, the clock shows `duration` + 0.25 s.
    void Reset(float duration, int minCatches);
    // The play begins (the start screen was pressed): running, undecided, the clock reset to
    // `duration` + 0.25 s. The clock itself starts with StartClock.
    void Begin(float duration);
    // The countdown is over: the level timer runs.
    void StartClock() { clockRunning_ = true; }
    // Counts the timer down while the play runs undecided; TimedOut once, when it runs out (the
    // play stops running then).
    Tick Advance(float dt);
    // Marks the outcome decided; false when it already was.
    bool Decide();
    // The play stops running (its screens are left, or it timed out).
    void Stop() { playing_ = false; }

    void AddCatch() { ++caught_; }
    void RemoveCatch() { --caught_; }
    void AddRescue() { ++rescued_; }
    void AddCoins(int coins) { coins_ += coins; }

    // Whether a time-out in `mode` is a win: always when hiding, with enough catches when seeking.
    bool TimeOutWins(GameMode mode) const { return mode == GameMode::Hide || caught_ >= minCatches_; }

    bool IsPlaying() const { return playing_; }
    bool IsDecided() const { return decided_; }
    // Playing and not yet decided.
    bool IsRunning() const { return playing_ && !decided_; }
    bool IsClockRunning() const { return clockRunning_; }
    float Remaining() const { return time_; }     // [s]
    float Duration() const { return duration_; }  // [s]
    int Caught() const { return caught_; }
    int Rescued() const { return rescued_; }
    int CollectedCoins() const { return coins_; }
    // Catches a seek-mode play needs to win.
    int MinCatches() const { return minCatches_; }

private:
    float time_ = 0.0f;      // [s] remaining
    float duration_ = 0.0f;  // [s] of the current level
    bool playing_ = false;
    bool clockRunning_ = false;
    bool decided_ = false;
    int caught_ = 0;
    int rescued_ = 0;
    int coins_ = 0;
    int minCatches_ = 0;
};

}  // namespace hideout
