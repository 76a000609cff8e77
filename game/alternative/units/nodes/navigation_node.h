#pragma once
// NavigationNode: what the nodes that walk the unit somewhere share. On entry the unit's agent is
// given a destination (Destination()), set going, and the unit walks; the node completes when the
// agent has planned its path and has none of it left (arrived, or as near as the mesh allows: a
// destination off the mesh or out of reach ends where the agent can get). Disposing it stops the
// agent and the unit idles, arrived or not.
#include <memory>
#include <optional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/alternative/core/inject.h"
#include "game/alternative/units/nodes/node.h"

namespace hideout {
class NavMeshAgent;
}

namespace hideout::alt {

class EnemyController;

class NavigationNode : public Node {
public:
    void Dispose() override;
    void Process() override;

    static constexpr auto InjectFields() {
        return injection::Fields<NavigationNode>().Protected<&NavigationNode::_enemyController>();
    }

protected:
    void Enter() final;
    // Where to go (world), or none to stay where the unit is.
    virtual std::optional<vec3> Destination(EnemyController& controller) = 0;
    // Extra work of a frame, before the arrival check.
    virtual void Steer(EnemyController&) {}
    // Sends the agent to `target`; false when there is no agent.
    bool GoTo(const vec3& target);
    bool Arrived() const;

    std::weak_ptr<EnemyController> _enemyController;
    Ref<NavMeshAgent> _meshAgent;
};

}  // namespace hideout::alt
