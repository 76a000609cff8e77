#pragma once
// Tween: a handle to one running tween made by the TweenManager (tween_manager.h). The handle is
// weak: it reads inactive once the tween completed or was killed, and every call on an inactive
// handle does nothing. Setters return the handle so a tween is configured in one expression:
//
//   tweens.Move(transform, target, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete([this] { Land(); });
//
// Timing: a tween waits its delay, then reads its start value, then runs its duration once per
// loop. Callbacks run on the main thread in the tween phase of the frame (or inside Kill/Complete)
// and may start new tweens or kill any tween, their own included.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/easing.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace hideout {

class AnimationCurve;

enum class LoopType {
    Restart,      // every loop runs from the start value to the end value
    Yoyo,         // odd loops run backwards, so two loops go there and back
    Incremental,  // every loop continues from where the previous one ended
};

namespace detail {

// The state of one tween. The manager owns it; handles only watch it. Value types derive from it
// and read/write their target in Startup/Apply.
struct TweenCore {
    virtual ~TweenCore() = default;
    // Reads the start value (once, when the delay is over).
    virtual void Startup() {}
    // Writes the value at eased progress `eased` (0 = start, 1 = end, may overshoot) of loop
    // `loop` (0-based; only Incremental tweens look at it).
    virtual void Apply(float eased, int loop) = 0;
    virtual void SetRelative(bool relative) {}
    // Called once when the tween ends for any reason (sequences end their children).
    virtual void OnEnd() {}

    float duration = 0.0f;  // [s] of one loop
    float delay = 0.0f;     // [s] before the first loop
    int loops = 1;          // -1 = endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float easeAmplitude = kEaseDefault;
    float easePeriod = kEaseDefault;
    std::shared_ptr<const AnimationCurve> curve;  // replaces `ease` when set
    bool unscaled = false;
    bool paused = false;
    bool started = false;  // the delay is over and the start value was read
    bool completed = false;
    bool killed = false;
    bool nested = false;     // driven by a TweenSequence instead of the manager
    double elapsed = 0.0;    // [s] since the delay ended, all loops
    double delayLeft = 0.0;  // [s]
    std::shared_ptr<ObjectControl> target;
    Object* targetRaw = nullptr;
    std::function<void()> onUpdate, onComplete, onKill;

    bool TargetAlive() const { return !target || target->alive; }
    bool Active() const { return !killed && TargetAlive(); }
    int CurrentLoop() const;
    float EasedAt(float t) const;

    void Advance(double dt);
    // Jumps to the end (of the last loop; of the current loop when endless), completes and kills.
    void Finish();
    void Kill(bool complete);
    void MarkKilled() {
        if (killed) return;
        killed = true;
        OnEnd();
    }
    void ApplyAt(double position, int loop);
    void Call(std::function<void()>& f);

private:
    void ApplyFinal();
};

}  // namespace detail

class Tween {
public:
    Tween() = default;
    explicit Tween(const std::shared_ptr<detail::TweenCore>& core) : core_(core) {}

    // Easing of every loop; the default is OutQuad. `overshootOrAmplitude` and `period` tune Back,
    // Elastic and Flash (see easing.h).
    Tween& SetEase(Ease ease, float overshootOrAmplitude = kEaseDefault, float period = kEaseDefault);
    // Easing by a curve: progress 0..1 maps onto the curve's keys from first to last.
    Tween& SetEase(const AnimationCurve& curve);
    // count loops (-1 = endless, 0 acts as 1).
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // true: runs on unscaled time (keeps going while the time scale is 0, e.g. pause menus).
    Tween& SetUpdate(bool unscaled);
    // Ties the tween to an object: it ends quietly (no callbacks) once the object is destroyed,
    // and Kill(target) finds it. Transform shorthands set their game object as target.
    Tween& SetTarget(Object* target);
    // The end value is an offset from the start value (added; for rotations, applied after it).
    Tween& SetRelative(bool relative = true);
    Tween& OnUpdate(std::function<void()> callback);    // after every value change
    Tween& OnComplete(std::function<void()> callback);  // once, when the last loop ends
    Tween& OnKill(std::function<void()> callback);  // once, when the tween ends for any reason but its target's death

    // Stops the tween where it is (complete = false) or after jumping to its end value and
    // running OnComplete (complete = true). OnKill runs in both cases.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    bool IsActive() const;   // neither completed, killed nor target destroyed
    bool IsPlaying() const;  // active and not paused
    // 0..1 of the whole tween (includeLoops, endless: of the current loop) or of the current loop.
    float ElapsedPercentage(bool includeLoops = true) const;
    int CompletedLoops() const;
    Object* Target() const;

protected:
    friend class TweenSequence;
    std::shared_ptr<detail::TweenCore> Lock() const { return core_.lock(); }
    std::weak_ptr<detail::TweenCore> core_;
};

// For delayed sequences: `co_await WaitForTween(handle);` resumes once the tween is no longer
// active (completed, killed or its target destroyed).
SequenceWait WaitForTween(Tween tween);

}  // namespace hideout
