/*
 * Puts the camera back at the view's stored position and rotation, and changes its field of view
 * directly or through a tween tied to the camera. Without a camera both functions do nothing.
 */
#include "game/alternative/states/camera_zoom.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/tween_manager.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/alternative/level/game_view.h"

namespace hideout::alt {

void ResetCameraToDefault(GameView& view) {
    if (Camera* camera = view.camera.Get()) {
        camera->GetTransform().SetPosition(view.cameraDefaultPosition);
        camera->GetTransform().SetRotation(view.cameraDefaultRotation);
    }
}

void ZoomCamera(GameView& view, float fieldOfView, float durationFactor) {
    Camera* camera = view.camera.Get();
    if (!camera) return;
    TweenManager& tweens = TweenManager::Of(camera->GetWorld());
    // Comes before both paths below, since an older zoom left running would keep overwriting the
    // new field of view.
    tweens.Kill(camera);
    const float duration = view.zoomDuration * durationFactor;
    // A zoom duration of 2 with factor 0.5 tweens for 1 second; factor 0 lands here.
    if (std::abs(duration) < 1e-4f) {
        camera->fieldOfView = fieldOfView;
        return;
    }
    // Tested at each tween step, so a camera destroyed during the zoom is not touched.
    Ref<Camera> target(camera);
    tweens
        .To<float>([target] { return target ? target->fieldOfView : 0.0f; },
                   [target](float v) {
                       if (target) target->fieldOfView = v;
                   },
                   fieldOfView, duration)
        .SetTarget(camera);
}

}  // namespace hideout::alt
