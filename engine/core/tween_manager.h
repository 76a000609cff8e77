#pragma once
// TweenManager: the engine system that runs tweens, once per frame in the tween phase (see the
// frame order in world.h). Get it with world.GetOrAddSystem<TweenManager>() (or
// TweenManager::Of(world)); every call returns a Tween handle (tween.h) to configure it.
//
// The general form is To(getter, setter, end, duration) for float, int (rounded), vec2, vec3,
// vec4/Color and quat (quat tweens slerp). The start value is read through the getter when the
// delay is over; every frame the setter receives the eased value. Other modules build their
// shorthands on it and tie the tween to the object it changes, so the tween dies with it:
//
//   Tween FadeTo(TweenManager& tm, Image* image, float alpha, float duration) {
//       return tm.To<float>([image] { return image->color.a; }, [image](float a) { image->color.a = a; },
//                           alpha, duration).SetTarget(image);
//   }
//
// A tween whose target was destroyed stops without calling anything (getter, setter, callbacks),
// so getters and setters may use the target freely as long as the target is set.
#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/tween.h"
#include "engine/core/tween_sequence.h"
#include "engine/core/world.h"

namespace hideout {

class Transform;

enum class RotateMode {
    Fast,           // shortest way to the end rotation (quaternion slerp)
    FastBeyond360,  // Euler angles interpolated as given: 0 -> 720 turns twice
};

namespace detail {

std::shared_ptr<TweenCore> MakeSequenceCore();

template <class T>
struct ValueTweenCore final : TweenCore {
    std::function<T()> getter;
    std::function<void(const T&)> setter;
    T endInput{};
    T start{}, end{};
    bool relative = false;

    void SetRelative(bool r) override { relative = r; }
    void Startup() override {
        start = getter();
        if constexpr (std::is_same_v<T, quat>)
            end = relative ? glm::normalize(start * endInput) : endInput;
        else
            end = relative ? start + endInput : endInput;
    }
    void Apply(float eased, int loop) override {
        if constexpr (std::is_same_v<T, quat>) {
            quat from = start, to = end;
            if (loop > 0) {
                // Incremental: every loop turns by the same rotation again.
                const quat delta = glm::normalize(end * glm::inverse(start));
                const quat turn = glm::angleAxis(glm::angle(delta) * float(loop), glm::axis(delta));
                from = glm::normalize(turn * start);
                to = glm::normalize(delta * from);
            }
            setter(glm::normalize(glm::slerp(from, to, eased)));
        } else if constexpr (std::is_same_v<T, int>) {
            // Whole numbers (coin counters): interpolated exactly, then rounded.
            const double change = double(end) - double(start);
            setter(int(std::lround(double(start) + change * (double(loop) + double(eased)))));
        } else {
            const T change = end - start;
            const T from = start + change * float(loop);
            setter(from + change * eased);
        }
    }
};

}  // namespace detail

class TweenManager final : public WorldSystem {
public:
    TweenManager();  // for World::GetOrAddSystem: uses World::Current()
    explicit TweenManager(World& world) : world_(&world) {}
    ~TweenManager() override;

    static TweenManager& Of(World& world) { return world.GetOrAddSystem<TweenManager>(); }

    template <class T>
    Tween To(std::type_identity_t<std::function<T()>> getter,
             std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration) {
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, vec2> ||
                          std::is_same_v<T, vec3> || std::is_same_v<T, vec4> || std::is_same_v<T, quat>,
                      "To<T> supports float, int (rounded), vec2, vec3, vec4/Color and quat");
        auto core = std::make_shared<detail::ValueTweenCore<T>>();
        core->getter = std::move(getter);
        core->setter = std::move(setter);
        core->endInput = end;
        return Add(core, duration);
    }

    // An empty timeline to Append/Join/Insert tweens and callbacks into (tween_sequence.h).
    TweenSequence NewSequence();

    // A plain value from `from` to `to`, handed to `onValue` every frame.
    Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
    // Calls `callback` after `delay` seconds (a tween with nothing to change; kill it to cancel).
    Tween DelayedCall(float delay, std::function<void()> callback, bool unscaled = false);

    // --- Transform shorthands; the target is the transform's game object ---
    Tween Move(Transform& t, const vec3& end, float duration);
    Tween MoveX(Transform& t, float end, float duration) { return MoveAxis(t, 0, end, duration, false); }
    Tween MoveY(Transform& t, float end, float duration) { return MoveAxis(t, 1, end, duration, false); }
    Tween MoveZ(Transform& t, float end, float duration) { return MoveAxis(t, 2, end, duration, false); }
    Tween LocalMove(Transform& t, const vec3& end, float duration);
    Tween LocalMoveX(Transform& t, float end, float duration) { return MoveAxis(t, 0, end, duration, true); }
    Tween LocalMoveY(Transform& t, float end, float duration) { return MoveAxis(t, 1, end, duration, true); }
    Tween LocalMoveZ(Transform& t, float end, float duration) { return MoveAxis(t, 2, end, duration, true); }
    Tween Rotate(Transform& t, const quat& end, float duration);
    Tween Rotate(Transform& t, const vec3& endEulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
    Tween LocalRotate(Transform& t, const quat& end, float duration);
    Tween LocalRotate(Transform& t, const vec3& endEulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
    Tween Scale(Transform& t, const vec3& end, float duration);
    Tween Scale(Transform& t, float end, float duration) { return Scale(t, vec3(end), duration); }

    // Shakes the local position (offsets up to `strength` per axis) or the local rotation (offsets
    // up to `strength` degrees per axis) and ends exactly where it began. `vibrato` is shakes per
    // second; `randomness` (0..180 degrees) is how far each shake's direction may stray from the
    // reverse of the previous one; with `fadeOut` the shakes die down towards the end. The
    // offsets come from the world's random source, so a seeded run repeats. The ease defaults to
    // Linear for shakes.
    Tween ShakePosition(Transform& t, float duration, const vec3& strength, int vibrato = 10, float randomness = 90.0f,
                        bool fadeOut = true);
    Tween ShakePosition(Transform& t, float duration, float strength = 1.0f, int vibrato = 10, float randomness = 90.0f,
                        bool fadeOut = true) {
        return ShakePosition(t, duration, vec3(strength), vibrato, randomness, fadeOut);
    }
    Tween ShakeRotation(Transform& t, float duration, const vec3& strength, int vibrato = 10, float randomness = 90.0f,
                        bool fadeOut = true);
    // Shakes the local scale (offsets up to `strength` per axis).
    Tween ShakeScale(Transform& t, float duration, const vec3& strength, int vibrato = 10, float randomness = 90.0f,
                     bool fadeOut = true);
    Tween ShakeScale(Transform& t, float duration, float strength = 1.0f, int vibrato = 10, float randomness = 90.0f,
                     bool fadeOut = true) {
        return ShakeScale(t, duration, vec3(strength), vibrato, randomness, fadeOut);
    }
    Tween ShakeRotation(Transform& t, float duration, float strength = 90.0f, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true) {
        return ShakeRotation(t, duration, vec3(strength), vibrato, randomness, fadeOut);
    }

    // Kills the tweens whose target is exactly `target` (optionally completing them first);
    // returns how many.
    int Kill(const Object* target, bool complete = false);
    int KillAll(bool complete = false);
    // Whether a live tween has this target.
    bool IsTweening(const Object* target) const;
    // Tweens that are still running (or waiting their delay).
    size_t ActiveCount() const;

    // Advances every tween; the world calls it in the tween phase with the frame's scaled and
    // unscaled time.
    void Update(float deltaTime, float unscaledDeltaTime);
    void OnPhase(FramePhase phase, World& world) override;

private:
    Tween Add(std::shared_ptr<detail::TweenCore> core, float duration);
    Tween MoveAxis(Transform& t, int axis, float end, float duration, bool local);
    Tween RotateEuler(Transform& t, const vec3& end, float duration, RotateMode mode, bool local);
    std::vector<vec3> ShakePoints(float duration, const vec3& strength, int vibrato, float randomness, bool fadeOut);

    World* world_;
    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;  // in start order
    bool updating_ = false;
};

}  // namespace hideout
