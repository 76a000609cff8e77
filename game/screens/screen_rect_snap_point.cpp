/*
 * Keeps two positions of a rectangle, its place at construction and a target, and starts tweens
 * between them. With resetAtStart the rectangle first jumps to the opposite end, so the slide
 * covers the full distance wherever an earlier one left it.
 */
#include "game/screens/screen_rect_snap_point.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

namespace hideout {

ScreenRectSnapPoint::ScreenRectSnapPoint(RectTransform* rect, float deltaX, float deltaY, bool moveTo)
    : screenRect(rect) {
    initializedPosition = rect ? rect->anchoredPosition : vec2(0.0f);
    targetPosition = moveTo ? vec2(deltaX, deltaY) : initializedPosition + vec2(deltaX, deltaY);
}

Tween ScreenRectSnapPoint::MoveToTargetPosition(float duration, bool resetAtStart) {
    // Without a rectangle, the caller gets an empty Tween to chain on.
    if (!screenRect) return {};
    if (resetAtStart) screenRect->anchoredPosition = initializedPosition;
    return DOAnchorPos(screenRect.Get(), targetPosition, duration);
}

Tween ScreenRectSnapPoint::MoveToInitializedPosition(float duration, bool resetAtStart) {
    if (!screenRect) return {};
    if (resetAtStart) screenRect->anchoredPosition = targetPosition;
    return DOAnchorPos(screenRect.Get(), initializedPosition, duration);
}

void ScreenRectSnapPoint::ResetToInitializedPosition() {
    if (screenRect) screenRect->anchoredPosition = initializedPosition;
}

}  // namespace hideout
