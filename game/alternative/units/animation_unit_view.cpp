/*
 * Turns requests for idle, walk and died into states on the body's animator, through
 * PlayAnimation().
 */
#include "game/alternative/units/animation_unit_view.h"

#include <string>

#include "engine/animation/animator.h"

namespace hideout::alt {

void AnimationUnitView::Idle() { PlayAnimation(AnimationType::Idle); }

void AnimationUnitView::Walk() { PlayAnimation(AnimationType::Walk); }

void AnimationUnitView::Die() { PlayAnimation(AnimationType::Died); }

void AnimationUnitView::PlayAnimation(AnimationType type) {
    if (type == _animationType) return;
    // Recorded before the body is looked up, so IsDied() holds even for a unit with no animator.
    _animationType = type;
    Animator* body = _bodyController.Get();
    if (!body) return;
    const std::string_view name = AnimationTypeName(type);
    body->Play(name, 0, 0.0f);
    if (body->HasState(1, Animator::StringToHash(name))) body->Play(name, 1, 0.0f);
    body->Update(0.0f);
}

}  // namespace hideout::alt
