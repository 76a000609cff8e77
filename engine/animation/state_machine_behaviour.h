#pragma once
// StateMachineBehaviour: script attached to a state of an AnimatorController. Every Animator
// makes its own instances (from the state's factories), so a behaviour may keep per-object fields;
// they live as long as the Animator's controller binding and survive Rebind().
//
// Code that keeps a behaviour past the callback it was handed in (a game that makes a state's
// behaviour its current task) keeps a Handle(): it reads empty once the Animator lets go of its
// behaviours (another controller bound, or the Animator destroyed and freed).
#include <memory>

#include "engine/animation/animator_state_info.h"

namespace hideout {

class Animator;

class StateMachineBehaviour : public std::enable_shared_from_this<StateMachineBehaviour> {
public:
    virtual ~StateMachineBehaviour() = default;
    // Called in the update in which the state starts playing (at the start of a transition into
    // it, or when Play / the default state enters it).
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
    // Called on every update after the first while the state plays (also while it fades in or out).
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
    // Called when the state stops playing (a transition out of it completes, or Play leaves it).
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}

    // A weak handle to this behaviour (empty for one that no Animator holds).
    std::weak_ptr<StateMachineBehaviour> Handle() { return weak_from_this(); }
};

}  // namespace hideout
