#pragma once
// GameView: the views of the alternative game's start scene, on its start object next to the
// start component: the screens, the camera rig, the pools of cages and of the pickup and footstep
// effects, and the outline materials that pick out the player's unit.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/alternative/level/camera_follower.h"
#include "game/alternative/level/component_pool_factory.h"

namespace hideout {
class Material;
}

namespace hideout::alt {

class EndGameHud;
class GameHud;
class MenuHud;
class UnitsHolderHud;

class GameView : public Component {
public:
    Ref<MenuHud> menuHud;
    Ref<GameHud> gameHud;
    Ref<UnitsHolderHud> unitsHolderHud;
    Ref<EndGameHud> endGameHud;
    Ref<CameraFollower> cameraFollower;
    Ref<ComponentPoolFactory> cagesPool;         // cages put on caught units
    Ref<ComponentPoolFactory> sparksEffectPool;  // the burst of a coin taken
    Ref<ComponentPoolFactory> stepsEffectPool;   // a hider's first steps, shown to a seeking player
    std::vector<std::shared_ptr<Material>> outlineMaterials;
};

}  // namespace hideout::alt
