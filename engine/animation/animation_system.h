#pragma once
// AnimationSystem: updates every enabled Animator in the world's animation phase (after Update
// and the delayed sequences, before tweens and LateUpdate). The first Animator adds it.
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/registration_list.h"
#include "engine/core/world.h"

namespace hideout {

class AnimationSystem : public WorldSystem {
public:
    void OnPhase(FramePhase phase, World& world) override;

    void Register(Animator* animator);
    void Unregister(Animator* animator);
    size_t AnimatorCount() const { return animators_.Size(); }

    static AnimationSystem& Get(World& world) { return world.GetOrAddSystem<AnimationSystem>(); }

private:
    // Enabled animators in the order they were last enabled; leaving takes constant time.
    RegistrationList<Animator, &Animator::animationSlot_> animators_;
    std::vector<Animator*> snapshot_;  // reused every frame so the loop does not allocate
};

}  // namespace hideout
