/*
 * Builds tweens that move one property of a UI component from its present value to a given end
 * value. Each function passes a small getter and setter to Make, which hands them to the world's
 * TweenManager and ties the tween to the component. The returned Tween lets the caller add easing
 * or callbacks.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/core/game_object.h"
#include "engine/core/tween_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace hideout {

namespace {
// Target is dereferenced at once to find its world, so it must not be null.
template <class T, class C, class Get, class Set>
Tween Make(C* target, Get get, Set set, const T& end, float duration) {
    // The manager skips getter and setter once the target is destroyed, so plain pointers are safe.
    TweenManager& tm = TweenManager::Of(target->GetWorld());
    // The lambdas copy the pointer and the accessors, so nothing refers to this call's stack once
    // it has returned.
    return tm.To<T>([target, get] { return get(target); }, [target, set](const T& v) { set(target, v); }, end, duration)
        .SetTarget(target);
}
}  // namespace

Tween DOFade(Graphic* g, float alpha, float duration) {
    return Make<float>(
        g, [](Graphic* t) { return t->color.a; }, [](Graphic* t, float a) { t->color.a = a; }, alpha, duration);
}

Tween DOFade(CanvasGroup* g, float alpha, float duration) {
    return Make<float>(
        g, [](CanvasGroup* t) { return t->alpha; }, [](CanvasGroup* t, float a) { t->alpha = a; }, alpha, duration);
}

// Writes all four channels, so alpha is overwritten too, and a DOFade running on the same graphic
// would compete with it.
Tween DOColor(Graphic* g, Color color, float duration) {
    return Make<vec4>(
        g, [](Graphic* t) { return t->color; }, [](Graphic* t, const vec4& c) { t->color = c; }, color, duration);
}

Tween DOFillAmount(Image* image, float fill, float duration) {
    // Only the written value is clamped, not the end value: a linear tween from 0 to 1.5 over 3 s
    // looks full after 2 s.
    return Make<float>(
        image, [](Image* t) { return t->fillAmount; },
        [](Image* t, float f) { t->fillAmount = glm::clamp(f, 0.0f, 1.0f); }, fill, duration);
}

Tween DOAnchorPos(RectTransform* r, vec2 p, float duration) {
    return Make<vec2>(
        r, [](RectTransform* t) { return t->anchoredPosition; },
        [](RectTransform* t, const vec2& v) { t->anchoredPosition = v; }, p, duration);
}

// Leaves y alone, so it can run beside DOAnchorPosY on the same rect.
Tween DOAnchorPosX(RectTransform* r, float x, float duration) {
    return Make<float>(
        r, [](RectTransform* t) { return t->anchoredPosition.x; },
        [](RectTransform* t, float v) { t->anchoredPosition.x = v; }, x, duration);
}

Tween DOAnchorPosY(RectTransform* r, float y, float duration) {
    return Make<float>(
        r, [](RectTransform* t) { return t->anchoredPosition.y; },
        [](RectTransform* t, float v) { t->anchoredPosition.y = v; }, y, duration);
}

Tween DOSizeDelta(RectTransform* r, vec2 size, float duration) {
    return Make<vec2>(
        r, [](RectTransform* t) { return t->sizeDelta; }, [](RectTransform* t, const vec2& v) { t->sizeDelta = v; },
        size, duration);
}

Tween DOScale(RectTransform* r, vec3 scale, float duration) {
    return Make<vec3>(
        r, [](RectTransform* t) { return t->GetTransform().LocalScale(); },
        [](RectTransform* t, const vec3& v) { t->GetTransform().SetLocalScale(v); }, scale, duration);
}

Tween DOScale(RectTransform* r, float scale, float duration) { return DOScale(r, vec3(scale), duration); }

Tween DORotateZ(RectTransform* r, float degrees, float duration) {
    return Make<float>(
        r,
        [](RectTransform* t) {
            const float z = t->GetTransform().LocalEulerAngles().z;
            // Angles above 180 become negative, so that 350 reads as -10 and a tween to 0 turns 10
            // degrees instead of 350.
            return z > 180.0f ? z - 360.0f : z;
        },
        [](RectTransform* t, float z) {
            // Sets x and y to zero, so any tilt about those axes is lost at the first write.
            t->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, z});
        },
        degrees, duration);
}

}  // namespace hideout
