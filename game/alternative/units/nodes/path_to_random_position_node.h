#pragma once
// PathToRandomPositionNode: walks the unit to the last noise it heard, consuming it, or, when it
// heard none, to a random point of the level's ground rectangle. A hider never hears, so it always
// walks to random points; and while it walks, a hider that the seeker (unit 0 of the level) comes
// within MinDistanceToEnemy of, closer than the frame before, flees to a new random point.
#include <memory>

#include "engine/core/object.h"
#include "game/alternative/level/level_view.h"
#include "game/alternative/units/nodes/navigation_node.h"

namespace hideout::alt {

class GameConfig;
class GameModel;

class PathToRandomPositionNode : public NavigationNode {
public:
    std::string ToString() const override { return "(PathToRandomPositionNode)"; }
    void InjectWith(Injector& injector) override;

    static constexpr auto InjectFields() {
        return injection::Fields<PathToRandomPositionNode>()
            .Private<&PathToRandomPositionNode::_model, &PathToRandomPositionNode::_levelView,
                     &PathToRandomPositionNode::_config>()
            .Inherit<NavigationNode>();
    }

protected:
    std::optional<vec3> Destination(EnemyController& controller) override;
    void Steer(EnemyController& controller) override;

private:
    vec3 RandomPoint() const;

    std::shared_ptr<GameModel> _model;
    Ref<LevelView> _levelView;
    std::shared_ptr<GameConfig> _config;
    float _previousDistanceToEnemy = 0.0f;  // [m] kept from one activation to the next
};

}  // namespace hideout::alt
