#pragma once
// Timer: the alternative game's frame clock. Its owner drives two steps each frame:
//   Update()      raises TICK, then ONE_SECOND_TICK in a frame in which the whole-second part of
//                 the clock changed (so at most once a frame, however long the frame);
//   LateUpdate()  raises POST_TICK.
// The clock is the world's real-time clock (the steady clock in a window, the virtual clock
// headless) read in double precision, so the tick stays exact after days of uptime; a reading
// that goes backwards counts as a frame of no time. The time scale changes DeltaTime and Time
// only, never when the lists are raised.
#include <functional>

#include "engine/core/clock.h"
#include "game/alternative/core/inject.h"
#include "game/alternative/core/listeners.h"
#include "game/util/one_listener.h"

namespace hideout::alt {

class Timer {
public:
    // Reads `clock` now and at every Update; the clock must outlive the timer (the world's does).
    explicit Timer(const Clock& clock);

    Listeners<> TICK() { return Listeners<>(_tickListener); }
    Listeners<> POST_TICK() { return Listeners<>(_postTickListener); }
    Listeners<> ONE_SECOND_TICK() { return Listeners<>(_oneSecondTickListener); }

    // The per-frame step and the late step.
    void Update();
    void LateUpdate();

    // [s] sum of scaled frame intervals since construction.
    double Time() const { return _time; }
    // [s] the last frame interval times the time scale.
    float DeltaTime() const { return float(_deltaTime); }
    // [s] sum of unscaled frame intervals since construction.
    double UnscaledTime() const { return _unscaledTime; }
    float TimeScale() const { return _scaleTime; }
    // Stores the larger of 0 and `scale`.
    void SetTimeScale(float scale);
    // [s] the clock's reading now.
    double GetTime() const { return clock_->Now(); }
    // [s] the engine's game clock (scaled time since the world started).
    static double GameTime();

    static constexpr auto InjectFields() { return injection::Fields<Timer>(); }

private:
    const Clock* clock_;
    OneListener<> _tickListener;
    OneListener<> _postTickListener;
    OneListener<> _oneSecondTickListener;
    double _unscaledTime = 0.0;
    double _lastTime = 0.0;
    double _deltaTime = 0.0;
    float _scaleTime = 1.0f;
    double _time = 0.0;
};

}  // namespace hideout::alt
