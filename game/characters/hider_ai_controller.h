#pragma once
// HiderAIController: drives a computer hider. Walks it to a random hiding point, lets it stand
// there for a while and walks on, over and over; freezes it while it is caught and sends it off
// again as soon as it is freed.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hideout {

class Hider;
class NavMeshAgent;

class HiderAIController : public Component {
public:
    Ref<Hider> hider;
    Ref<NavMeshAgent> navAgent;
    float idleTime = 0.0f;    // [s] of standing left
    float agentSpeed = 0.0f;  // [m/s] the agent's speed after set-up
    int hidePositionIndex = -1;
    bool isPlaying = false;

    void SetUp(Hider* hiderToDrive, NavMeshAgent* mna);
    void OnStartGame();
    void OnStopGame();
    void OnGetCaught(Hider* caught);
    void OnGetReleased(Hider* subject, Hider* freed);
    void Hide();
    void ToIdleState();
    bool IsNavAgentReachDestination() const;

    void Update() override;
    void OnDestroy() override;

private:
    bool loggedNoPoints_ = false;  // a level without hiding points is reported once
};

}  // namespace hideout
