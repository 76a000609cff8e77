/*
 * Runs the clock of one tween and lets handles configure it. Advance uses up the delay, calls
 * Startup once, adds the step to `elapsed` and turns that into a loop and a position inside it,
 * which ApplyAt eases and passes to the value type's Apply. Every ending goes through MarkKilled,
 * and callbacks run only while the target lives. Handle methods lock their weak pointer first, so
 * once the core is released setters do nothing and queries return zero, false or null.
 */
#include "engine/core/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/animation_curve.h"

namespace hideout {
namespace detail {

int TweenCore::CurrentLoop() const {
    if (duration <= 0.0f) return 0;
    int loop = int(std::floor(elapsed / duration));
    // At the very end the division counts one loop too many: 3 loops of 2 s end at elapsed 6,
    // which gives 3, while the last loop is 2.
    if (loops >= 0) loop = std::min(loop, loops - 1);
    return std::max(loop, 0);
}

float TweenCore::EasedAt(float t) const {
    if (curve) {
        const float start = curve->StartTime();
        return curve->Evaluate(start + t * (curve->EndTime() - start));
    }
    return EaseValue(ease, t, easeAmplitude, easePeriod);
}

void TweenCore::ApplyAt(double position, int loop) {
    const float t = duration > 0.0f ? float(std::clamp(position / duration, 0.0, 1.0)) : 1.0f;
    // Yoyo's odd loops play the forward loop in reverse.
    const bool backward = loopType == LoopType::Yoyo && (loop % 2) == 1;
    Apply(EasedAt(backward ? 1.0f - t : t), loopType == LoopType::Incremental ? loop : 0);
}

// A Yoyo tween of 2 loops ends in odd loop 1, so ApplyAt flips progress 1 to 0 and the start value
// is written last.
void TweenCore::ApplyFinal() { ApplyAt(duration, CurrentLoop()); }

void TweenCore::Call(std::function<void()>& f) {
    if (!f || !TargetAlive()) return;
    // Moved out while it runs, so the callback may replace itself or drop the tween safely; this
    // also keeps one callback from re-entering itself.
    std::function<void()> running = std::move(f);
    // A moved-from std::function is in an unspecified state, so it is cleared; if it is still
    // empty after the run, the callback set no replacement and the old one goes back.
    f = nullptr;
    running();
    if (!f) f = std::move(running);
}

void TweenCore::Advance(double dt) {
    if (killed) return;
    if (!TargetAlive()) {
        MarkKilled();  // quietly: nobody to call back
        return;
    }
    // Checked after the target, so a paused tween still dies with it. A pause freezes the delay
    // too.
    if (paused) return;
    if (delayLeft > 0.0) {
        delayLeft -= dt;
        if (delayLeft > 0.0) return;
        // Time beyond the delay counts for the first loop: 0.1 s left and a step of 0.25 s give dt
        // = 0.15.
        dt = -delayLeft;
        delayLeft = 0.0;
    }
    if (!started) {
        started = true;
        Startup();
        // Startup may run a caller's getter, which could destroy the target.
        if (!TargetAlive()) {
            MarkKilled();
            return;
        }
    }
    elapsed += dt;
    const bool done = duration <= 0.0f || (loops >= 0 && elapsed >= double(duration) * loops);
    if (done) {
        // Drops the overshoot of the last step, so progress queries read exactly the end.
        if (loops >= 0) elapsed = double(std::max(duration, 0.0f)) * loops;
        ApplyFinal();
        Call(onUpdate);
        if (killed || !TargetAlive()) {
            MarkKilled();
            return;
        }
        completed = true;
        Call(onComplete);
        // onComplete may have killed the tween itself, which already ran onKill.
        if (!killed) {
            MarkKilled();
            Call(onKill);
        }
        return;
    }
    // Zero durations were handled as done above, so the division is valid. Duration 2 and elapsed
    // 5 give loop 2, position 1.
    const int loop = int(std::floor(elapsed / duration));
    ApplyAt(elapsed - double(loop) * duration, loop);
    Call(onUpdate);
}

void TweenCore::Finish() {
    if (killed) return;
    if (!TargetAlive()) {
        MarkKilled();
        return;
    }
    // A tween still in its delay must read its start value before the end can be applied.
    if (!started) {
        started = true;
        delayLeft = 0.0;
        Startup();
    }
    if (loops >= 0) elapsed = double(std::max(duration, 0.0f)) * loops;
    ApplyFinal();
    if (!TargetAlive()) {
        MarkKilled();
        return;
    }
    completed = true;
    Call(onComplete);
    if (!killed) {
        MarkKilled();
        Call(onKill);
    }
}

void TweenCore::Kill(bool complete) {
    if (killed) return;
    if (complete) {
        Finish();
        return;
    }
    MarkKilled();
    Call(onKill);
}

}  // namespace detail

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (auto c = Lock()) {
        c->ease = ease;
        c->easeAmplitude = overshootOrAmplitude;
        c->easePeriod = period;
        // EasedAt prefers the curve, so an old one would hide the new ease.
        c->curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (auto c = Lock()) c->curve = std::make_shared<const AnimationCurve>(curve);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto c = Lock()) {
        c->loops = count < 0 ? -1 : std::max(count, 1);
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto c = Lock()) {
        // Setting the delay again while waiting restarts the wait in full; after the start it is
        // ignored.
        if (!c->started) {
            c->delay = std::max(0.0f, std::isfinite(seconds) ? seconds : 0.0f);
            c->delayLeft = c->delay;
        }
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    if (auto c = Lock()) c->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (auto c = Lock()) {
        c->targetRaw = target;
        c->target = target ? target->Control() : nullptr;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto c = Lock())
        if (!c->started) c->SetRelative(relative);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto c = Lock()) c->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto c = Lock()) c->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (auto c = Lock()) c->onKill = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (auto c = Lock()) c->Kill(complete);
}

void Tween::Pause() {
    if (auto c = Lock()) c->paused = true;
}

void Tween::Play() {
    if (auto c = Lock()) c->paused = false;
}

bool Tween::IsActive() const {
    auto c = Lock();
    return c && c->Active();
}

bool Tween::IsPlaying() const {
    auto c = Lock();
    return c && c->Active() && !c->paused;
}

float Tween::ElapsedPercentage(bool includeLoops) const {
    auto c = Lock();
    if (!c) return 0.0f;
    if (c->duration <= 0.0f) return c->completed ? 1.0f : 0.0f;
    // With 4 loops of 2 s and elapsed 3 this gives 3 / 8 = 0.375; without loops the result is 0.5,
    // halfway through loop 1.
    if (includeLoops && c->loops > 0) return float(std::clamp(c->elapsed / (double(c->duration) * c->loops), 0.0, 1.0));
    if (c->loops > 0 && c->elapsed >= double(c->duration) * c->loops) return 1.0f;
    const double inLoop = c->elapsed - double(c->CurrentLoop()) * c->duration;
    return float(std::clamp(inLoop / c->duration, 0.0, 1.0));
}

int Tween::CompletedLoops() const {
    auto c = Lock();
    if (!c || c->duration <= 0.0f) return c && c->completed ? 1 : 0;
    const int n = int(std::floor(c->elapsed / c->duration));
    return c->loops >= 0 ? std::min(n, c->loops) : n;
}

Object* Tween::Target() const {
    auto c = Lock();
    return c && c->TargetAlive() ? c->targetRaw : nullptr;
}

SequenceWait WaitForTween(Tween tween) {
    // The captured handle is weak, so waiting does not keep the tween alive.
    return WaitUntil([tween] { return !tween.IsActive(); });
}

}  // namespace hideout
