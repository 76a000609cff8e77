/*
 * In the animation phase, walks a copy of the registered animators and advances each by scaled or
 * unscaled frame time, as its updateMode asks.
 */
#include "engine/animation/animation_system.h"

#include <algorithm>

#include "engine/animation/animator.h"

namespace hideout {

void AnimationSystem::Register(Animator* animator) { animators_.Append(animator); }

void AnimationSystem::Unregister(Animator* animator) { animators_.Remove(animator); }

void AnimationSystem::OnPhase(FramePhase phase, World& world) {
    if (phase != FramePhase::Animation) return;
    // A snapshot, so behaviours may create or destroy animators during the loop.
    snapshot_.clear();
    animators_.CopyTo(snapshot_);
    for (Animator* a : snapshot_) {
        // An animator updated earlier in this loop may have destroyed or disabled this one since
        // the copy.
        if (!a->IsAlive() || !a->IsActiveAndEnabled()) continue;
        float dt =
            a->updateMode == AnimatorUpdateMode::UnscaledTime ? world.time.unscaledDeltaTime : world.time.deltaTime;
        a->Update(dt);
    }
}

}  // namespace hideout
