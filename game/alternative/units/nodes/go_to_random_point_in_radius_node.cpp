/*
 * Picks a destination on a circle around the unit and leaves the walk, the arrival check and the
 * stop to NavigationNode.
 */
#include "game/alternative/units/nodes/go_to_random_point_in_radius_node.h"

#include <cmath>

#include "engine/core/transform.h"
#include "game/alternative/core/injector.h"
#include "game/alternative/core/random_util.h"
#include "game/alternative/units/enemy_controller.h"
#include "game/alternative/units/unit_view.h"

namespace hideout::alt {

std::string GoToRandomPointInRadiusNode::ToString() const {
    return Str("(GoToRandomPointInRadiusNode) Radius: ", _radius);
}

void GoToRandomPointInRadiusNode::InjectWith(Injector& injector) { injector.Inject(this); }

std::optional<vec3> GoToRandomPointInRadiusNode::Destination(EnemyController& controller) {
    const UnitView* unit = controller.View();
    if (!unit) return std::nullopt;
    // Radians over a full turn, measured from +z towards +x: with radius 3 and the unit at (1, 0,
    // 2), an angle of 0 gives (1, 0, 5).
    const float a = RandomUtil::RandomSystem(0.0f, 6.2831855f);
    const vec3 p = unit->GetTransform().Position();
    return vec3(p.x + std::sin(a) * _radius, p.y, p.z + std::cos(a) * _radius);
}

}  // namespace hideout::alt
