#pragma once
// The camera's zoom (its field of view) and its place between views: at once, or as a tween of
// the view's zoom duration times a factor.
namespace hideout::alt {

class GameView;

// Puts the camera back at its default place.
void ResetCameraToDefault(GameView& view);
// Zooms to `fieldOfView` degrees over view.zoomDuration x `durationFactor` seconds (at once for 0).
void ZoomCamera(GameView& view, float fieldOfView, float durationFactor);

}  // namespace hideout::alt
