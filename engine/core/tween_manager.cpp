/*
 * Builds tweens, keeps them in one list and advances them once per frame. Each factory fills a
 * core with functions that read and write its value, and Add stores the core and returns a weak
 * handle for further setup. Nothing is read or written until Update first advances the tween past
 * its delay. Kills only mark a core; Update removes ended cores after its loop, so list positions
 * stay valid while callbacks start or kill tweens. Tweens taken into a sequence are skipped
 * throughout, as the sequence drives them.
 */
#include "engine/core/tween_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace hideout {
namespace {

// Moves through a list of offsets from the start value (first and last are zero).
struct ShakeCore final : detail::TweenCore {
    std::function<void()> capture;
    std::function<void(const vec3&)> applyOffset;
    // Needs at least two points, or the index arithmetic in Apply would wrap below zero.
    // ShakePoints returns three or more.
    std::vector<vec3> points;

    void Startup() override { capture(); }
    void Apply(float eased, int) override {
        // Clamped because an ease may overshoot 0..1. With 5 points, eased 0.6 gives x = 2.4: 40%
        // of the way from point 2 to point 3.
        const float x = std::clamp(eased, 0.0f, 1.0f) * float(points.size() - 1);
        // At eased 1, x is the last index, which has no successor; stepping back one segment gives
        // weight 1 on the last point.
        const size_t i = std::min(size_t(x), points.size() - 2);
        applyOffset(glm::mix(points[i], points[i + 1], x - float(i)));
    }
};

// Runs only callbacks (DelayedCall).
struct EmptyCore final : detail::TweenCore {
    void Apply(float, int) override {}
};

}  // namespace

// Shakes created before the first OnPhase call draw from this world's random source.
TweenManager::TweenManager() : world_(&World::Current()) {}

TweenManager::~TweenManager() = default;  // no callbacks: the world is going away

// A bad duration becomes 0, so the tween still completes, on its first step after the delay. The
// handle is made before the core is moved into the list.
Tween TweenManager::Add(std::shared_ptr<detail::TweenCore> core, float duration) {
    if (!std::isfinite(duration) || duration < 0.0f) {
        Log::Warning(Str("Tween: duration ", duration, " is not a finite non-negative number; using 0"));
        duration = 0.0f;
    }
    core->duration = duration;
    Tween handle(core);
    tweens_.push_back(std::move(core));
    return handle;
}

TweenSequence TweenManager::NewSequence() {
    auto core = detail::MakeSequenceCore();
    Add(core, 0.0f);
    return TweenSequence(core);
}

// The start value is fixed here rather than read later. No target is set, so whatever `onValue`
// captures must outlive the tween unless the caller adds SetTarget.
Tween TweenManager::Value(float from, float to, float duration, std::function<void(float)> onValue) {
    auto core = std::make_shared<detail::ValueTweenCore<float>>();
    core->getter = [from] { return from; };
    core->setter = [f = std::move(onValue)](const float& v) {
        // Calling an empty std::function would throw.
        if (f) f(v);
    };
    core->endInput = to;
    return Add(core, duration);
}

// With duration 0 the tween is done on the first step past its delay, and that step runs the
// callback. A 0.5 s delay with 0.2 s frames fires in the third frame. As no target is set, the
// callback's captures must stay valid until then.
Tween TweenManager::DelayedCall(float delay, std::function<void()> callback, bool unscaled) {
    auto core = std::make_shared<EmptyCore>();
    core->ease = Ease::Linear;
    return Add(core, 0.0f).SetDelay(delay).SetUpdate(unscaled).OnComplete(std::move(callback));
}

// --- Transform shorthands -----------------------------------------------------------------------

Tween TweenManager::Move(Transform& t, const vec3& end, float duration) {
    // The lambdas keep a raw pointer. Setting the game object as target is what stops them from
    // being called after it is destroyed; the other shorthands rely on the same rule.
    Transform* p = &t;
    return To<vec3>([p] { return p->Position(); }, [p](const vec3& v) { p->SetPosition(v); }, end, duration)
        .SetTarget(t.GetGameObject());
}

Tween TweenManager::LocalMove(Transform& t, const vec3& end, float duration) {
    Transform* p = &t;
    return To<vec3>([p] { return p->LocalPosition(); }, [p](const vec3& v) { p->SetLocalPosition(v); }, end, duration)
        .SetTarget(t.GetGameObject());
}

Tween TweenManager::MoveAxis(Transform& t, int axis, float end, float duration, bool local) {
    Transform* p = &t;
    auto get = [p, axis, local] { return (local ? p->LocalPosition() : p->Position())[axis]; };
    auto set = [p, axis, local](const float& v) {
        // The whole position is read again on every write and only one component replaced, so
        // tweens on different axes can run together, and other movement on the remaining axes is
        // kept.
        vec3 pos = local ? p->LocalPosition() : p->Position();
        pos[axis] = v;
        if (local)
            p->SetLocalPosition(pos);
        else
            p->SetPosition(pos);
    };
    return To<float>(get, set, end, duration).SetTarget(t.GetGameObject());
}

Tween TweenManager::Rotate(Transform& t, const quat& end, float duration) {
    Transform* p = &t;
    return To<quat>([p] { return p->Rotation(); }, [p](const quat& q) { p->SetRotation(q); }, end, duration)
        .SetTarget(t.GetGameObject());
}

Tween TweenManager::LocalRotate(Transform& t, const quat& end, float duration) {
    Transform* p = &t;
    return To<quat>([p] { return p->LocalRotation(); }, [p](const quat& q) { p->SetLocalRotation(q); }, end, duration)
        .SetTarget(t.GetGameObject());
}

Tween TweenManager::Rotate(Transform& t, const vec3& endEulerDegrees, float duration, RotateMode mode) {
    return RotateEuler(t, endEulerDegrees, duration, mode, false);
}

Tween TweenManager::LocalRotate(Transform& t, const vec3& endEulerDegrees, float duration, RotateMode mode) {
    return RotateEuler(t, endEulerDegrees, duration, mode, true);
}

Tween TweenManager::RotateEuler(Transform& t, const vec3& end, float duration, RotateMode mode, bool local) {
    // As a quaternion, an end of 720 degrees equals 0, so this mode would not turn from 0 to 720
    // at all.
    if (mode == RotateMode::Fast)
        return local ? LocalRotate(t, EulerToQuat(end), duration) : Rotate(t, EulerToQuat(end), duration);
    Transform* p = &t;
    // The three angles are interpolated as plain numbers, so 0 to 720 passes 360 halfway with a
    // linear ease. The start angles are converted back from the rotation, which holds no count of
    // earlier full turns.
    auto get = [p, local] { return local ? p->LocalEulerAngles() : p->EulerAngles(); };
    auto set = [p, local](const vec3& e) {
        if (local)
            p->SetLocalEulerAngles(e);
        else
            p->SetEulerAngles(e);
    };
    return To<vec3>(get, set, end, duration).SetTarget(t.GetGameObject());
}

Tween TweenManager::Scale(Transform& t, const vec3& end, float duration) {
    Transform* p = &t;
    return To<vec3>([p] { return p->LocalScale(); }, [p](const vec3& v) { p->SetLocalScale(v); }, end, duration)
        .SetTarget(t.GetGameObject());
}

// --- Shakes -------------------------------------------------------------------------------------

std::vector<vec3> TweenManager::ShakePoints(float duration, const vec3& strength, int vibrato, float randomness,
                                            bool fadeOut) {
    Random& rng = world_->random;
    // Vibrato 10 over 0.5 s gives 5 shakes: a zero point, four displaced points and a closing
    // zero. The minimum of 2 leaves at least one displaced point even for a zero duration.
    const int shakes = std::max(2, int(std::lround(std::max(0, vibrato) * std::max(0.0f, duration))));
    // A randomness of 0 makes each shake the exact reverse of the one before, along a single line.
    randomness = std::clamp(std::isfinite(randomness) ? randomness : 90.0f, 0.0f, 180.0f);
    std::vector<vec3> points;
    points.reserve(size_t(shakes) + 1);
    points.push_back(vec3(0.0f));
    vec3 dir = rng.OnUnitSphere();
    for (int i = 1; i < shakes; ++i) {
        // Each shake heads roughly back past the centre, strayed by up to `randomness` degrees.
        vec3 axis = glm::cross(-dir, rng.OnUnitSphere());
        // A random vector nearly parallel to `dir` gives a cross product too short to normalize.
        // Up serves instead, or right when `dir` is itself close to vertical.
        if (glm::length(axis) < 1e-4f) axis = glm::cross(-dir, std::abs(dir.y) < 0.9f ? kUp : kRight);
        const float angle = glm::radians(rng.Range(-randomness, randomness));
        // The axis is perpendicular to `dir`, so the angle is exactly how far the new direction
        // strays from the reverse.
        dir = glm::normalize(glm::angleAxis(angle, glm::normalize(axis)) * -dir);
        // With 5 shakes the displaced points fade by 0.8, 0.6, 0.4 and 0.2.
        const float fade = fadeOut ? 1.0f - float(i) / float(shakes) : 1.0f;
        // `dir` has length 1, so no component can exceed the strength of its axis.
        points.push_back(dir * strength * fade);
    }
    points.push_back(vec3(0.0f));
    return points;
}

Tween TweenManager::ShakePosition(Transform& t, float duration, const vec3& strength, int vibrato, float randomness,
                                  bool fadeOut) {
    auto core = std::make_shared<ShakeCore>();
    // Shared by both lambdas, since `capture` fills it when the delay is over and `applyOffset`
    // reads it later; a captured copy would keep the initial zero.
    auto origin = std::make_shared<vec3>(0.0f);
    Transform* p = &t;
    core->capture = [p, origin] { *origin = p->LocalPosition(); };
    // Written from the stored origin, not added to the current position, so offsets don't pile up,
    // but other changes to the local position during the shake are overwritten.
    core->applyOffset = [p, origin](const vec3& offset) { p->SetLocalPosition(*origin + offset); };
    // The points are drawn now, not after the delay, so the order of the calls decides which
    // random numbers each shake gets.
    core->points = ShakePoints(duration, strength, vibrato, randomness, fadeOut);
    // The default OutQuad would crowd the shakes towards the start.
    core->ease = Ease::Linear;
    return Add(core, duration).SetTarget(t.GetGameObject());
}

Tween TweenManager::ShakeRotation(Transform& t, float duration, const vec3& strength, int vibrato, float randomness,
                                  bool fadeOut) {
    auto core = std::make_shared<ShakeCore>();
    auto origin = std::make_shared<quat>(1, 0, 0, 0);
    Transform* p = &t;
    core->capture = [p, origin] { *origin = p->LocalRotation(); };
    // Multiplied on the right, so the offset turns the object about its own axes before the
    // original rotation applies.
    core->applyOffset = [p, origin](const vec3& offset) { p->SetLocalRotation(*origin * EulerToQuat(offset)); };
    core->points = ShakePoints(duration, strength, vibrato, randomness, fadeOut);
    core->ease = Ease::Linear;
    return Add(core, duration).SetTarget(t.GetGameObject());
}

Tween TweenManager::ShakeScale(Transform& t, float duration, const vec3& strength, int vibrato, float randomness,
                               bool fadeOut) {
    auto core = std::make_shared<ShakeCore>();
    auto origin = std::make_shared<vec3>(1.0f);
    Transform* p = &t;
    core->capture = [p, origin] { *origin = p->LocalScale(); };
    // The offset is added, not multiplied: strength 1 on a scale of 1 can reach anything from 0 to
    // 2.
    core->applyOffset = [p, origin](const vec3& offset) { p->SetLocalScale(*origin + offset); };
    core->points = ShakePoints(duration, strength, vibrato, randomness, fadeOut);
    core->ease = Ease::Linear;
    return Add(core, duration).SetTarget(t.GetGameObject());
}

// --- Control ------------------------------------------------------------------------------------

int TweenManager::Kill(const Object* target, bool complete) {
    // Tweens without a target store null too, so a null argument would otherwise match all of
    // them.
    if (!target) return 0;
    int n = 0;
    const size_t count = tweens_.size();  // tweens started by OnKill callbacks survive
    for (size_t i = 0; i < count; ++i) {
        detail::TweenCore* c = tweens_[i].get();
        // The Active check also rejects a stale pointer: if a new object reuses a destroyed one's
        // address, the old tween's target still reads as dead.
        if (c->targetRaw != target || !c->Active() || c->nested) continue;
        c->Kill(complete);
        ++n;
    }
    return n;
}

int TweenManager::KillAll(bool complete) {
    int n = 0;
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        detail::TweenCore* c = tweens_[i].get();
        // Nested tweens are neither killed directly nor counted; they end with their sequence.
        if (!c->Active() || c->nested) continue;
        c->Kill(complete);
        ++n;
    }
    return n;
}

// Paused tweens and those waiting out their delay count as live; one inside a sequence does not.
bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    for (const auto& c : tweens_)
        if (c->targetRaw == target && c->Active() && !c->nested) return true;
    return false;
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    // Counted one by one, because ended tweens stay in the list until the next Update.
    for (const auto& c : tweens_)
        if (c->Active() && !c->nested) ++n;
    return n;
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    if (updating_) return;  // a callback stepping the world again would advance tweens twice
    updating_ = true;
    // Tweens started by callbacks are appended and first run next frame. Cores stay alive during
    // the loop (they are only released below), so a raw pointer survives the vector growing.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        detail::TweenCore* c = tweens_[i].get();
        // `nested` is read at each tween's turn, so one that an earlier callback has just put into
        // a sequence is not advanced here as well.
        if (!c->nested) c->Advance(c->unscaled ? unscaledDeltaTime : deltaTime);
    }
    updating_ = false;
    // Tweens taken into a sequence leave this list; the sequence owns them now.
    std::erase_if(tweens_, [](const std::shared_ptr<detail::TweenCore>& c) {
        // Completion also sets `killed`. The target test catches objects destroyed after their
        // tween had its turn. Once a core is released, its handles can no longer lock it.
        return c->killed || c->nested || !c->TargetAlive();
    });
}

void TweenManager::OnPhase(FramePhase phase, World& world) {
    world_ = &world;  // the owner, even if another world was current when this was made
    if (phase == FramePhase::Tweens) Update(world.time.deltaTime, world.time.unscaledDeltaTime);
}

}  // namespace hideout
