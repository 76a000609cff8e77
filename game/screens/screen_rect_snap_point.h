#pragma once
// ScreenRectSnapPoint: remembers where a screen rectangle was placed and slides it between that
// place and an offset (or absolute) target; the settings and rating panels slide in with it.
#include "engine/core/math.h"
#include "engine/core/tween.h"

namespace hideout {
class RectTransform;

class ScreenRectSnapPoint {
public:
    Ref<RectTransform> screenRect;
    vec2 initializedPosition{0.0f};
    vec2 targetPosition{0.0f};

    ScreenRectSnapPoint() = default;
    // `moveTo` true: the target is (deltaX, deltaY) itself; false: the place plus that offset.
    ScreenRectSnapPoint(RectTransform* rect, float deltaX, float deltaY, bool moveTo);

    Tween MoveToTargetPosition(float duration, bool resetAtStart);
    Tween MoveToInitializedPosition(float duration, bool resetAtStart);
    void ResetToInitializedPosition();
};

}  // namespace hideout
