#pragma once
// CameraFollowPlayer: the play camera glides after the steered character at a fixed offset,
// while the audio listener sits exactly on the character.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace hideout {

class GameObject;
class Transform;

class CameraFollowPlayer : public Component {
public:
    Ref<GameObject> target;  // the followed character's object
    vec3 offset{0.0f};
    Ref<GameObject> audioListenerTransform;  // carries the scene's audio listener
    Transform* cachedTransform = nullptr;

    static constexpr float kSmoothing = 10.0f;  // per second

    void SetTarget(Transform* targetTransform, const vec3& followOffset);

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace hideout
