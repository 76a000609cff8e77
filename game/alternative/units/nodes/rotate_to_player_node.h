#pragma once
// RotateToPlayerNode: waits as a TimeNode does, and meanwhile (and in the frame the wait ends)
// turns the unit towards the last noise it heard (the ground origin when it heard none), at most
// the units' turning speed a second.
#include <memory>

#include "engine/core/math.h"
#include "game/alternative/core/inject.h"
#include "game/alternative/units/nodes/time_node.h"

namespace hideout::alt {

class EnemyController;
class GameManager;

class RotateToPlayerNode : public TimeNode {
public:
    using TimeNode::TimeNode;

    std::string ToString() const override;
    void Process() override;
    void InjectWith(Injector& injector) override;

    // [deg] the yaw that faces `target` from `from` (ground points).
    static float YawTowards(vec2 from, vec2 target);

    static constexpr auto InjectFields() {
        return injection::Fields<RotateToPlayerNode>()
            .Private<&RotateToPlayerNode::_gameManager, &RotateToPlayerNode::_enemyController>();
    }

private:
    std::weak_ptr<GameManager> _gameManager;
    std::weak_ptr<EnemyController> _enemyController;
};

}  // namespace hideout::alt
