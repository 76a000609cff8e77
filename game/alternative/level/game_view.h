#pragma once
// GameView: the views of the alternative game's start scene, on its start object next to the
// start component: the screens, the main camera with the rig's default place, and the outline
// materials that pick out the player's unit.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace hideout {
class Camera;
class Material;
}  // namespace hideout

namespace hideout::alt {

class GameHud;
class MenuHud;

class GameView : public Component {
public:
    Ref<MenuHud> menuHud;
    Ref<GameHud> gameHud;
    Ref<Camera> camera;
    // Where the camera rig stands when it follows nothing (world position and rotation).
    vec3 cameraDefaultPosition{0.0f};
    quat cameraDefaultRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // [s] length of a camera zoom of duration factor 1.
    float zoomDuration = 1.0f;
    std::vector<std::shared_ptr<Material>> outlineMaterials;
};

}  // namespace hideout::alt
