#pragma once
// GoToLastSeenPlayerPositionNode: walks the unit to the last noise it heard (the ground origin
// when it heard none), leaving the noise heard for the nodes after it.
#include "game/alternative/units/nodes/navigation_node.h"

namespace hideout::alt {

class GoToLastSeenPlayerPositionNode : public NavigationNode {
public:
    std::string ToString() const override { return "(GoToLastSeenPlayerPositionNode)"; }
    void InjectWith(Injector& injector) override;

    static constexpr auto InjectFields() {
        return injection::Fields<GoToLastSeenPlayerPositionNode>().Inherit<NavigationNode>();
    }

protected:
    std::optional<vec3> Destination(EnemyController& controller) override;
};

}  // namespace hideout::alt
