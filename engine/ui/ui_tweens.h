#pragma once
// Tween shorthands for UI objects, built on TweenManager::To. Each tween's target is the
// component it changes, so it ends quietly when that component is destroyed and
// TweenManager::Kill(component) stops it.
//
//   DOFade(panelGroup, 1.0f, 0.35f).SetEase(Ease::OutQuad).OnComplete([this] { ... });
#include "engine/core/math.h"
#include "engine/core/tween.h"

namespace hideout {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// Alpha of a graphic's colour, or of a whole group.
Tween DOFade(Graphic* graphic, float alpha, float duration);
Tween DOFade(CanvasGroup* group, float alpha, float duration);
Tween DOColor(Graphic* graphic, Color color, float duration);
Tween DOFillAmount(Image* image, float fillAmount, float duration);
// anchoredPosition of a rect (canvas units).
Tween DOAnchorPos(RectTransform* rect, vec2 position, float duration);
Tween DOAnchorPosX(RectTransform* rect, float x, float duration);
Tween DOAnchorPosY(RectTransform* rect, float y, float duration);
Tween DOSizeDelta(RectTransform* rect, vec2 size, float duration);
// Local scale of the rect's object (x and y; z follows).
Tween DOScale(RectTransform* rect, vec3 scale, float duration);
Tween DOScale(RectTransform* rect, float scale, float duration);
// Rotation about the screen normal (local z Euler angle, degrees, counter-clockwise).
Tween DORotateZ(RectTransform* rect, float degrees, float duration);

}  // namespace hideout
