#pragma once
// Node: one step of a computer-driven unit's behaviour graph, a behaviour on a state of the unit's
// behaviour controller (UnitView::_enemyBehaviour). The graph runs one node at a time:
//   1. the controller enters a state: its node pauses the controller (playback speed 0) and
//      announces itself to the unit (UnitView::FireNodeEnter); the unit's live state makes it
//      current, disposing the one before, and fills its dependencies from the unit's own context;
//      then the node's own entry (Enter) sets it up;
//   2. every frame, in the timer's late step, the live state runs Process while it is not
//      completed;
//   3. done, the node calls NextNode: the controller runs at 10000, so it leaves the state through
//      its outgoing exit-time transition within its next update and enters the next state, whose
//      node pauses it again.
// A node is completed exactly when its controller runs (speed above 0). Each controller has its
// own node objects, which keep their fields from one activation to the next.
#include <string>

#include "engine/animation/state_machine_behaviour.h"
#include "engine/core/object.h"

namespace hideout {
class Animator;
}

namespace hideout::alt {

class Injector;
class UnitView;

class Node : public StateMachineBehaviour {
public:
    // The playback speed that lets the graph run on to the next node.
    static constexpr float kReleaseSpeed = 10000.0f;

    Animator* GetController() const { return controller_.Get(); }
    void SetController(Animator* controller);
    bool IsCompleted() const;

    // "(PathToNode)", with the node's setting appended by the nodes that have one.
    virtual std::string ToString() const;
    // Undoes what the node's entry started (the live state calls it when the node stops being
    // current).
    virtual void Dispose() = 0;
    // One frame of the node's work.
    virtual void Process() = 0;
    // Fills the node's marked fields (each concrete node injects itself as its own class).
    virtual void InjectWith(Injector& injector) = 0;

    // The graph may go on.
    void NextNode();

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) final;

protected:
    // The node's own set-up, after it has been made current and filled.
    virtual void Enter() {}
    // The unit on the controller's object, or none.
    UnitView* Unit() const;

private:
    Ref<Animator> controller_;
};

}  // namespace hideout::alt
