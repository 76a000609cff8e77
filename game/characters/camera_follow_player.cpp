/*
 * Moves the camera part of the way towards the target each LateUpdate; without a live target,
 * camera and listener stay where they are.
 */
#include "game/characters/camera_follow_player.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace hideout {

void CameraFollowPlayer::Awake() { cachedTransform = &GetTransform(); }

void CameraFollowPlayer::SetTarget(Transform* targetTransform, const vec3& followOffset) {
    target = targetTransform ? targetTransform->GetGameObject() : nullptr;
    offset = followOffset;
}

void CameraFollowPlayer::LateUpdate() {
    GameObject* t = target.Get();
    if (!t) return;
    const vec3 targetPosition = t->GetTransform().Position();
    const vec3 wanted = targetPosition + offset;
    // A 0.02 s frame covers 0.2 of the remaining distance; from 0.1 s on, the clamp stops the
    // camera overshooting.
    const float k = std::clamp(kSmoothing * GetWorld().time.deltaTime, 0.0f, 1.0f);
    cachedTransform->SetPosition(glm::mix(cachedTransform->Position(), wanted, k));
    if (GameObject* listener = audioListenerTransform.Get()) listener->GetTransform().SetPosition(targetPosition);
}

}  // namespace hideout
