#pragma once
// TweenSequence: tweens and callbacks laid out on one timeline and run as one tween, made by
// TweenManager::NewSequence().
//
//   TweenSequence s = tm.NewSequence();
//   s.Append(tm.Scale(t, 1.2f, 0.1f)).Append(tm.Scale(t, 1.0f, 0.1f));  // one after the other
//   s.Join(tm.Move(t, up, 0.1f));                                        // with the last one
//   s.AppendInterval(0.5f).AppendCallback([this] { Hide(); });
//
// A tween put into a sequence is no longer run by the manager and must not have started yet
// (add it in the frame it was made); its delay, ease, loops (endless counts as one) and
// callbacks still apply inside the sequence. The sequence itself is a Tween: SetLoops (Restart
// replays the timeline from its start; Yoyo plays it back and forth, callbacks firing only
// forwards), SetDelay, SetUpdate, SetTarget, OnComplete, Kill, Complete. Its ease defaults to
// Linear and warps the whole timeline. Ending the sequence ends its tweens without their
// callbacks.
#include <functional>

#include "engine/core/tween.h"

namespace hideout {

class TweenSequence : public Tween {
public:
    TweenSequence() = default;
    explicit TweenSequence(const std::shared_ptr<detail::TweenCore>& core) : Tween(core) {}

    // Adds `tween` at the end of the timeline.
    TweenSequence& Append(const Tween& tween);
    // Adds `tween` at the start of the last appended, joined or inserted item.
    TweenSequence& Join(const Tween& tween);
    // Adds `tween` at `time` seconds into the timeline.
    TweenSequence& Insert(float time, const Tween& tween);
    // Extends the timeline by `seconds` of nothing.
    TweenSequence& AppendInterval(float seconds);
    // Calls `callback` when the timeline reaches its current end / `time`.
    TweenSequence& AppendCallback(std::function<void()> callback);
    TweenSequence& InsertCallback(float time, std::function<void()> callback);
    // Timeline length of one loop [s].
    float Length() const;

private:
    friend class Tween;
    std::shared_ptr<detail::TweenCore> CoreOf(const Tween& t) const { return t.Lock(); }
};

}  // namespace hideout
