#pragma once
// AnimationSystem: updates every enabled Animator in the world's animation phase (after Update
// and the delayed sequences, before tweens and LateUpdate). The first Animator adds it.
#include <vector>

#include "engine/core/world.h"

namespace hideout {

class Animator;

class AnimationSystem : public WorldSystem {
public:
    void OnPhase(FramePhase phase, World& world) override;

    void Register(Animator* animator);
    void Unregister(Animator* animator);
    size_t AnimatorCount() const { return animators_.size(); }

    static AnimationSystem& Get(World& world) { return world.GetOrAddSystem<AnimationSystem>(); }

private:
    std::vector<Animator*> animators_;
    std::vector<Animator*> snapshot_;  // reused every frame so the loop does not allocate
};

}  // namespace hideout
