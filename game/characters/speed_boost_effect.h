#pragma once
// SpeedBoostEffect: trails at the feet while a speed boost lasts. Enabling shows the trail
// objects, disabling hides them; after every frame's steps they are put on the feet.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hideout {

class GameObject;

class SpeedBoostEffect : public Component {
public:
    Ref<GameObject> footLeftTransform, footRightTransform;
    Ref<GameObject> vfxLeftTransform, vfxRightTransform;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void ShowTrails(bool shown);
};

}  // namespace hideout
