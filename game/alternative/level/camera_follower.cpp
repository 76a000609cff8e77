/*
 * Eases the camera rig after a target and tweens its field of view. Awake records the resting
 * position, which SetTarget uses as the offset from the target, so Awake has to run first.
 * SetTarget jumps to the target and enables the component; LateUpdate does the easing from then
 * on.
 */
#include "game/alternative/level/camera_follower.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/tween_manager.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace hideout::alt {
namespace {

vec3 ClampMagnitude(const vec3& v, float length) {
    const float l = glm::length(v);
    return l > length && l > 0.0f ? v * (length / l) : v;
}

}  // namespace

void CameraFollower::Awake() { _defaultPosition = GetTransform().Position(); }

Camera* CameraFollower::GetCamera() const {
    if (Camera* c = camera.Get()) return c;
    return GetGameObject()->GetComponent<Camera>();
}

void CameraFollower::ResetToDefaultPosition() { GetTransform().SetPosition(_defaultPosition); }

void CameraFollower::SetTarget(GameObject* target) {
    SetEnabled(target != nullptr);
    if (!target) return;
    Transform& t = GetTransform();
    t.SetPosition(_defaultPosition);
    player = Ref<GameObject>(target);
    _clampedPosition = t.Position();
    const vec3 targetPosition = target->GetTransform().Position();
    startPos = t.Position() + targetPosition;
    t.SetPosition(startPos);
    // Works out as minus the default position: with a default of (0, 10, -5) and a target at (3,
    // 0, 2), startPos is (3, 10, -3) and difference is (0, -10, 5).
    difference = targetPosition - t.Position();
}

void CameraFollower::LateUpdate() {
    const GameObject* target = player.Get();
    if (!target) return;
    Transform& t = GetTransform();
    vec3 position = glm::mix(t.Position(), target->GetTransform().Position() - difference, lerpFactor);
    _clampedPosition = ClampMagnitude(position, Radius);
    // The radius is a soft limit: with Radius 50 and lerpFactor 0.12, a position 60 m out is
    // pulled in to 58.8 m this frame.
    position = glm::mix(position, _clampedPosition, lerpFactor);
    t.SetPosition(position);
}

float CameraFollower::Zoom() const {
    const Camera* c = GetCamera();
    return c ? c->fieldOfView : 0.0f;
}

void CameraFollower::SetZoom(float fieldOfView) {
    if (Camera* c = GetCamera()) c->fieldOfView = fieldOfView;
}

void CameraFollower::ZoomTo(float zoom, float duration) {
    TweenManager& tweens = TweenManager::Of(GetWorld());
    // The tween below is tagged with this object, so Kill finds an earlier zoom before it can
    // compete for the field of view.
    tweens.Kill(this);
    const float seconds = ZoomDuration * duration;
    Ref<CameraFollower> self(this);
    tweens
        .To<float>([self] { return self ? self->Zoom() : 0.0f; },
                   [self](float v) {
                       if (self) self->SetZoom(v);
                   },
                   zoom, seconds)
        .SetTarget(this);
    if (std::abs(duration) < 1e-4f) SetZoom(zoom);
}

}  // namespace hideout::alt
