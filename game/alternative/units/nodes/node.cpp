/*
 * Uses the animator's playback speed as the completion flag: entry sets it to 0, NextNode raises
 * it and IsCompleted reads it back.
 */
#include "game/alternative/units/nodes/node.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "game/alternative/units/unit_view.h"

namespace hideout::alt {

void Node::SetController(Animator* controller) { controller_ = Ref<Animator>(controller); }

bool Node::IsCompleted() const {
    const Animator* c = controller_.Get();
    // Without a controller, a node counts as not completed.
    return c && c->speed > 0.0f;
}

std::string Node::ToString() const { return "(Node)"; }

void Node::NextNode() {
    if (Animator* c = controller_.Get()) c->speed = kReleaseSpeed;
}

void Node::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    // Comes first because Unit looks the unit up through this reference.
    SetController(&animator);
    animator.speed = 0.0f;
    if (UnitView* unit = Unit()) unit->FireNodeEnter(this);
    Enter();
}

UnitView* Node::Unit() const {
    const Animator* c = controller_.Get();
    return c ? c->GetGameObject()->GetComponent<UnitView>() : nullptr;
}

}  // namespace hideout::alt
