#pragma once
// CameraFollower: the camera rig, on the main camera's object. With a target it follows it: every
// frame (after the units have moved) the camera covers `lerpFactor` of the way to the target plus
// the rig's default offset, and then as much of the way back inside `Radius` of the world's
// origin. Without a target it is switched off and stays where it is. Zoom is the camera's field of
// view; ZoomTo tweens it over ZoomDuration times a factor, or sets it at once for a factor of 0.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace hideout {
class Camera;
class GameObject;
}  // namespace hideout

namespace hideout::alt {

class CameraFollower : public Component {
public:
    // --- Layout ---
    float lerpFactor = 0.12f;   // fraction of the remaining way covered a frame
    float Radius = 50.0f;       // [m] farthest the camera goes from the world's origin
    float ZoomDuration = 1.0f;  // [s] a zoom of duration factor 1
    Ref<Camera> camera;         // whose field of view is the zoom (empty: the one on this object)

    void Awake() override;
    void LateUpdate() override;

    // Back to where the rig stood when it was made.
    void ResetToDefaultPosition();
    // Follows `target` (the camera jumps to it plus the default offset), or stops following.
    void SetTarget(GameObject* target);
    GameObject* Target() const { return player.Get(); }

    // [deg] the camera's field of view.
    float Zoom() const;
    void SetZoom(float fieldOfView);
    // Ends any zoom in progress and zooms to `zoom` over ZoomDuration x `duration` seconds.
    void ZoomTo(float zoom, float duration);

    vec3 DefaultPosition() const { return _defaultPosition; }

private:
    Camera* GetCamera() const;

    Ref<GameObject> player;
    vec3 difference{0.0f};
    vec3 startPos{0.0f};
    vec3 _clampedPosition{0.0f};
    vec3 _defaultPosition{0.0f};
};

}  // namespace hideout::alt
