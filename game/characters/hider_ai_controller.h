#pragma once
// HiderAIController: drives a computer hider. Walks it to a random hiding point, lets it stand
// there for a while and walks on, over and over; freezes it while it is caught and sends it off
// again as soon as it is freed.
#include "engine/core/object.h"
#include "game/characters/ai_controller.h"

namespace hideout {

class Hider;

class HiderAIController : public AIController {
public:
    Ref<Hider> hider;
    float idleTime = 0.0f;    // [s] of standing left
    float agentSpeed = 0.0f;  // [m/s] the agent's speed after set-up

    void SetUp(Hider* hiderToDrive, NavMeshAgent* mna);
    void OnStartGame() override;
    void OnStopGame() override;
    void OnGetCaught(Hider* caught);
    void OnGetReleased(Hider* subject, Hider* freed);
    void Hide();
    void ToIdleState();
    bool IsNavAgentReachDestination() const { return Arrived(0.0f); }
    Character* Driven() const override;

    void Update() override;
    void OnDestroy() override;
};

}  // namespace hideout
