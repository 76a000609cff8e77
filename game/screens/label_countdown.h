#pragma once
// LabelCountdown: a 3D number label in the scene that keeps facing away from a camera.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hideout {
class TextMesh;
class Transform;

class LabelCountdown : public Component {
public:
    Transform* cameraTransform = nullptr;
    Ref<TextMesh> textLabel;

    // Shows `second`; `anim` is accepted for the same call shape as the play display and unused.
    void SetCountdownTime(int second, bool anim);
    void Update() override;
};

}  // namespace hideout
