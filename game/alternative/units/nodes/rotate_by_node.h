#pragma once
// RotateByNode: turns the unit by `_angle` degrees (positive: towards +x, i.e. to the right) at the
// units' turning speed, ending exactly at the start yaw plus the angle. A negative angle turns the
// other way just as long; an angle of 0 completes at once.
#include <memory>

#include "game/alternative/core/inject.h"
#include "game/alternative/units/nodes/node.h"

namespace hideout::alt {

class EnemyController;

class RotateByNode : public Node {
public:
    explicit RotateByNode(float angle = 90.0f) : _angle(angle) {}

    float _angle;  // [deg] (layout)

    std::string ToString() const override;
    void Dispose() override;
    void Process() override;
    void InjectWith(Injector& injector) override;

    static constexpr auto InjectFields() {
        return injection::Fields<RotateByNode>().Private<&RotateByNode::_enemyController>();
    }

protected:
    void Enter() override;

private:
    std::weak_ptr<EnemyController> _enemyController;
    float _time = 0.0f;        // [s] the turn's duration
    float _startAngle = 0.0f;  // [deg]
    double _startTime = 0.0;   // [s] game clock
};

}  // namespace hideout::alt
