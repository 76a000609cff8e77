#pragma once
// PathToNode: walks the unit to a fixed point of the level.
#include "game/alternative/units/nodes/navigation_node.h"

namespace hideout::alt {

class PathToNode : public NavigationNode {
public:
    explicit PathToNode(vec3 position = vec3(0.0f)) : _position(position) {}

    vec3 Position() const { return _position; }
    void SetPosition(vec3 position) { _position = position; }

    std::string ToString() const override;
    void InjectWith(Injector& injector) override;

    static constexpr auto InjectFields() { return injection::Fields<PathToNode>().Inherit<NavigationNode>(); }

protected:
    std::optional<vec3> Destination(EnemyController& controller) override;

private:
    vec3 _position;  // (layout) world point
};

}  // namespace hideout::alt
