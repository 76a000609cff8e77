#include "engine/animation/animation_system.h"

#include <algorithm>

#include "engine/animation/animator.h"

namespace hideout {

void AnimationSystem::Register(Animator* animator) {
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end()) animators_.push_back(animator);
}

void AnimationSystem::Unregister(Animator* animator) {
    auto it = std::find(animators_.begin(), animators_.end(), animator);
    if (it != animators_.end()) animators_.erase(it);
}

void AnimationSystem::OnPhase(FramePhase phase, World& world) {
    if (phase != FramePhase::Animation) return;
    // A snapshot, so behaviours may create or destroy animators during the loop.
    snapshot_.assign(animators_.begin(), animators_.end());
    for (Animator* a : snapshot_) {
        if (!a->IsAlive() || !a->IsActiveAndEnabled()) continue;
        float dt =
            a->updateMode == AnimatorUpdateMode::UnscaledTime ? world.time.unscaledDeltaTime : world.time.deltaTime;
        a->Update(dt);
    }
}

}  // namespace hideout
