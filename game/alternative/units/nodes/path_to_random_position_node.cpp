/*
 * Chooses a walk's target from the last heard noise or the level's bounds, and may replace it on
 * the way. NavigationNode calls Destination once on entry and Steer in each Process, before the
 * arrival check.
 */
#include "game/alternative/units/nodes/path_to_random_position_node.h"

#include "game/alternative/config/game_config.h"
#include "game/alternative/config/game_model.h"
#include "game/alternative/core/injector.h"
#include "game/alternative/core/random_util.h"
#include "game/alternative/level/level_view.h"
#include "game/alternative/units/enemy_controller.h"
#include "game/alternative/units/unit_view.h"

namespace hideout::alt {

void PathToRandomPositionNode::InjectWith(Injector& injector) { injector.Inject(this); }

vec3 PathToRandomPositionNode::RandomPoint() const {
    // x and z of the bounds span the world's x, y and w its z; without a model both ranges shrink
    // to 0.
    const vec4 b = _model ? _model->levelBounds : vec4(0.0f);
    const float x = RandomUtil::RandomSystem(b.x, b.z);
    const float z = RandomUtil::RandomSystem(b.y, b.w);
    return vec3(x, 0.0f, z);
}

std::optional<vec3> PathToRandomPositionNode::Destination(EnemyController& controller) {
    const std::optional<vec2> heard = controller.LastHeardVictim();
    const vec3 target = heard ? vec3(heard->x, 0.0f, heard->y) : RandomPoint();
    // The noise is consumed: the next walk goes to a newer one or anywhere.
    controller.SetLastHeardVictim(std::nullopt);
    return target;
}

void PathToRandomPositionNode::Steer(EnemyController& controller) {
    const UnitView* unit = controller.View();
    const LevelView* level = _levelView.Get();
    const UnitView* seeker = level && !level->units.empty() ? level->units[0].Get() : nullptr;
    if (!unit || !seeker) return;
    const float d = glm::distance(unit->Position(), seeker->Position());
    const float minimum = _config ? _config->GetValue(GameParam::MinDistanceToEnemy) : 0.0f;
    // Only a shrinking gap triggers a new point: with a minimum of 5, going from 4.5 to 4.2 does,
    // from 4.2 to 4.4 does not. The initial previous distance of 0 keeps the very first frame from
    // triggering.
    if (unit->IsVictim() && d < minimum && d < _previousDistanceToEnemy) GoTo(RandomPoint());
    _previousDistanceToEnemy = d;
}

}  // namespace hideout::alt
