/*
 * Hands its configured point unchanged to NavigationNode, which does the walking; the controller
 * passed to Destination plays no part in the choice.
 */
#include "game/alternative/units/nodes/path_to_node.h"

#include "game/alternative/core/injector.h"
#include "game/alternative/units/enemy_controller.h"

namespace hideout::alt {

std::string PathToNode::ToString() const {
    return Str("(PathToNode) Position: (", _position.x, ", ", _position.y, ", ", _position.z, ")");
}

void PathToNode::InjectWith(Injector& injector) { injector.Inject(this); }

std::optional<vec3> PathToNode::Destination(EnemyController&) { return _position; }

}  // namespace hideout::alt
