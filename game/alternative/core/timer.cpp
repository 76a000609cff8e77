/*
 * Update measures the frame, brings the totals up to date and only then raises the lists, so a
 * listener reads this frame's times.
 */
#include "game/alternative/core/timer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace hideout::alt {

Timer::Timer(const Clock& clock) : clock_(&clock), _lastTime(clock.Now()) {}

void Timer::Update() {
    const double now = clock_->Now();
    const double interval = std::max(0.0, now - _lastTime);
    _deltaTime = interval * double(_scaleTime);
    _unscaledTime += interval;
    _time += _deltaTime;
    const bool secondChanged = std::floor(now) > std::floor(_lastTime);
    // Keeps the highest reading: after 10.0 and then 9.5, a reading of 10.2 counts as 0.2 s, not
    // 0.7.
    _lastTime = std::max(_lastTime, now);
    _tickListener.Invoke();
    if (secondChanged) _oneSecondTickListener.Invoke();
}

void Timer::LateUpdate() { _postTickListener.Invoke(); }

void Timer::SetTimeScale(float scale) { _scaleTime = std::isnan(scale) ? 0.0f : std::max(0.0f, scale); }

double Timer::GameTime() { return World::HasCurrent() ? World::Current().time.time : 0.0; }

}  // namespace hideout::alt
