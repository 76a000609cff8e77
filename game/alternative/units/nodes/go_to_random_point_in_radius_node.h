#pragma once
// GoToRandomPointInRadiusNode: walks the unit to a point `_radius` away from where it stands, in a
// random direction (the nearest point of the mesh when that lies in a wall or off the level).
#include "game/alternative/units/nodes/navigation_node.h"

namespace hideout::alt {

class GoToRandomPointInRadiusNode : public NavigationNode {
public:
    explicit GoToRandomPointInRadiusNode(float radius = 3.0f) : _radius(radius) {}

    float _radius;  // [m] (layout) [Limit: >= 0]

    std::string ToString() const override;
    void InjectWith(Injector& injector) override;

    static constexpr auto InjectFields() {
        return injection::Fields<GoToRandomPointInRadiusNode>().Inherit<NavigationNode>();
    }

protected:
    std::optional<vec3> Destination(EnemyController& controller) override;
};

}  // namespace hideout::alt
