/*
 * Adds a speed-limited turn to TimeNode's wait. Each Process runs the wait first, then moves the
 * yaw one step towards the heard point; the turn itself never releases the graph, so the wait may
 * end before the unit faces its target.
 */
#include "game/alternative/units/nodes/rotate_to_player_node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "game/alternative/core/injector.h"
#include "game/alternative/units/enemy_controller.h"
#include "game/alternative/units/game_manager.h"
#include "game/alternative/units/unit_view.h"
#include "game/util/math_util.h"

namespace hideout::alt {

std::string RotateToPlayerNode::ToString() const { return Str("(RotateToPlayerNode) Time: ", _time); }

void RotateToPlayerNode::InjectWith(Injector& injector) { injector.Inject(this); }

float RotateToPlayerNode::YawTowards(vec2 from, vec2 target) { return 270.0f - MathUtil::GetAngle(from, target); }

void RotateToPlayerNode::Process() {
    TimeNode::Process();
    auto controller = _enemyController.lock();
    UnitView* unit = controller ? controller->View() : nullptr;
    if (!unit) return;
    const vec2 heard = controller->LastHeardVictim().value_or(vec2(0.0f));
    const float target = YawTowards(unit->Position(), heard);
    const float limit = unit->GetWorld().time.deltaTime * controller->RotationSpeed();
    // Clamping both ways limits the speed without overshooting: at 120 degrees a second and a 0.02
    // s frame the limit is 2.4, so a difference of -90 turns by -2.4 and one of 1 by exactly 1.
    const float step = std::clamp(DeltaAngle(unit->Rotation(), target), -limit, limit);
    unit->SetRotation(unit->Rotation() + step);
}

}  // namespace hideout::alt
