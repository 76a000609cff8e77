#pragma once
// AnimationUnitView: a unit whose body plays one of the AnimationType states. A request for the
// animation already playing does nothing; another one plays its state from the start on the body
// controller's first layer (and on its second layer, when that has a state of the name) and is
// applied at once, so the pose changes in this frame. The body starts in its idle state, so the
// first Idle() plays nothing.
#include "engine/core/object.h"
#include "game/alternative/units/animation_type.h"
#include "game/alternative/units/base_unit_view.h"

namespace hideout {
class Animator;
}

namespace hideout::alt {

class AnimationUnitView : public BaseUnitView {
public:
    Ref<Animator> _bodyController;  // plays the body's states (layout)

    AnimationType GetAnimationType() const { return _animationType; }
    bool IsDied() const { return _animationType == AnimationType::Died; }

    virtual void Idle();
    void Walk();
    virtual void Die();
    void PlayAnimation(AnimationType type);

private:
    AnimationType _animationType = AnimationType::Idle;
};

}  // namespace hideout::alt
