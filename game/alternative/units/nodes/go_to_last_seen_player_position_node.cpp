/*
 * Answers NavigationNode's request for a destination by lifting the heard ground point to the
 * world at height 0, so (4, 7) becomes (4, 0, 7).
 */
#include "game/alternative/units/nodes/go_to_last_seen_player_position_node.h"

#include "game/alternative/core/injector.h"
#include "game/alternative/units/enemy_controller.h"

namespace hideout::alt {

void GoToLastSeenPlayerPositionNode::InjectWith(Injector& injector) { injector.Inject(this); }

std::optional<vec3> GoToLastSeenPlayerPositionNode::Destination(EnemyController& controller) {
    const vec2 heard = controller.LastHeardVictim().value_or(vec2(0.0f));
    return vec3(heard.x, 0.0f, heard.y);
}

}  // namespace hideout::alt
