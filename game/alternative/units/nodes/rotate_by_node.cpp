#include "game/alternative/units/nodes/rotate_by_node.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/transform.h"
#include "game/alternative/core/injector.h"
#include "game/alternative/core/timer.h"
#include "game/alternative/units/enemy_controller.h"
#include "game/alternative/units/unit_view.h"

namespace hideout::alt {

std::string RotateByNode::ToString() const { return Str("(RotateByNode) Angle: ", _angle); }

void RotateByNode::InjectWith(Injector& injector) { injector.Inject(this); }

void RotateByNode::Enter() {
    auto controller = _enemyController.lock();
    UnitView* unit = controller ? controller->View() : nullptr;
    if (!unit) return;
    _startAngle = unit->Rotation();
    _startTime = Timer::GameTime();
    // Duration from the size of the turn: a left turn (negative) takes as long as a right one,
    // and a turn of nothing (or a unit that cannot turn) takes no time.
    const float speed = controller->RotationSpeed();
    _time = speed > 0.0f && std::isfinite(_angle) ? std::abs(_angle) / speed : 0.0f;
    unit->Walk();
}

void RotateByNode::Process() {
    auto controller = _enemyController.lock();
    UnitView* unit = controller ? controller->View() : nullptr;
    if (!unit) return;
    const float angle = std::isfinite(_angle) ? _angle : 0.0f;
    const float t = _time > 0.0f ? float(Timer::GameTime() - _startTime) / _time : 1.0f;
    unit->SetRotation(_startAngle + angle * std::clamp(t, 0.0f, 1.0f));
    if (t >= 1.0f) NextNode();
}

void RotateByNode::Dispose() {
    auto controller = _enemyController.lock();
    if (UnitView* unit = controller ? controller->View() : nullptr) unit->Idle();
}

}  // namespace hideout::alt
