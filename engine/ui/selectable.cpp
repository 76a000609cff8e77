/*
 * Turns pointer events and interactability into a tint on a target graphic. The pointer handlers
 * just set flags; Update reads them through CurrentState and TargetTint and moves the graphic's
 * transitionTint towards the result, while Awake and OnDisable write it at once.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"

namespace hideout {

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && ComputeGroupState(*GetGameObject()).interactable;
}

Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    // A press dragged off the control looks Normal, and Pressed again on return, because pressed_
    // holds until pointer up or disable.
    if (pressed_ && hovered_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

Graphic* Selectable::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetGameObject()->GetComponent<Graphic>();
}

Color Selectable::TargetTint() const {
    if (transition != Transition::ColorTint) return Color(1.0f);
    Color c = colors.normalColor;
    switch (CurrentState()) {
        case State::Normal:
            c = colors.normalColor;
            break;
        case State::Highlighted:
            c = colors.highlightedColor;
            break;
        case State::Pressed:
            c = colors.pressedColor;
            break;
        case State::Disabled:
            c = colors.disabledColor;
            break;
    }
    return glm::clamp(c * colors.colorMultiplier, Color(0.0f), Color(1.0f));
}

void Selectable::SnapTransition() {
    if (Graphic* g = Target()) g->transitionTint = TargetTint();
}

void Selectable::Awake() { SnapTransition(); }

void Selectable::Update() {
    Graphic* g = Target();
    if (!g) return;
    const Color target = TargetTint();
    if (colors.fadeDuration <= 0.0f) {
        g->transitionTint = target;
        return;
    }
    // Fade towards the look of the current state at a constant rate.
    const float step = GetWorld().time.unscaledDeltaTime / colors.fadeDuration;
    // The step is a share of the full 0..1 range: a 0.02 s frame with a 0.1 s fade moves each
    // channel by up to 0.2, so smaller colour changes finish sooner than fadeDuration.
    for (int i = 0; i < 4; ++i) g->transitionTint[i] = MoveTowards(g->transitionTint[i], target[i], step);
}

void Selectable::OnDisable() {
    // Cleared before the snap, which reads both flags through CurrentState.
    pressed_ = hovered_ = false;
    SnapTransition();
}

void Selectable::OnPointerDown(const PointerEvent&) {
    if (IsInteractable()) pressed_ = true;
}
void Selectable::OnPointerUp(const PointerEvent&) { pressed_ = false; }
// Hover is recorded even while not interactable, so the highlight appears once the control becomes
// usable under the pointer.
void Selectable::OnPointerEnter(const PointerEvent&) { hovered_ = true; }
void Selectable::OnPointerExit(const PointerEvent&) { hovered_ = false; }

}  // namespace hideout
