/*
 * Fades the hint panel in and out and decides which input dismisses it. Open and Close each start
 * a fade on the same panel group, and isClosing tells the two states apart while the object is
 * still active. Update watches the joystick and the pointer and calls Close at the first input
 * that counts as steering.
 */
#include "game/screens/tutorial_view.h"

#include "engine/core/game_object.h"
#include "engine/core/tween_manager.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tweens.h"
#include "game/screens/screen_common.h"

namespace hideout {
namespace {
// A tap on a button (or a text field) leaves the hints up; the play area under them, joystick
// included, is where the player is meant to tap.
bool PointerOverControl(World& w) {
    Graphic* hit = UiSystem::Get(w).RaycastTop(w, w.input.PointerPosition());
    return hit && hit->GetGameObject()->GetComponentInParent<Selectable>() != nullptr;
}
}  // namespace

void TutorialView::Open() {
    isClosing = false;
    if (!panelGroup) return;
    panelGroup->GetGameObject()->SetActive(true);
    TweenManager::Of(GetWorld()).Kill(panelGroup.Get());  // a fade-out still running would hide it again
    panelGroup->alpha = 0.0f;
    OpenTween = DOFade(panelGroup.Get(), 1.0f, fadeDuration);
    if (animation) {
        hint_.Kill();
        animation->anchoredPosition.x = -220.0f;
        hint_ = DOAnchorPosX(animation.Get(), 220.0f, 1.0f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    }
    screens::TraceScreen("tutorial", true);
}

void TutorialView::Close() {
    // Stops a fade-in still running, so that two tweens do not write alpha at once.
    OpenTween.Kill();
    // Set now, not when the fade ends, so Update does not call Close again in the meantime.
    isClosing = true;
    if (!panelGroup) return;
    CanvasGroup* group = panelGroup.Get();
    DOFade(group, 0.0f, fadeDuration).OnComplete([this, group] {
        // The swing loops without end, so it has to be stopped explicitly.
        hint_.Kill();
        group->GetGameObject()->SetActive(false);
    });
    screens::TraceScreen("tutorial", false);
}

bool TutorialView::IsOpen() const {
    return !isClosing && panelGroup && panelGroup->GetGameObject()->ActiveInHierarchy();
}

void TutorialView::Update() {
    if (isClosing || !panelGroup || !panelGroup->GetGameObject()->ActiveInHierarchy()) return;
    // Touched without a pointer drag means keys or gamepad; pointer presses are judged below,
    // where controls are excluded.
    if (joystick && joystick->IsTouched() && !joystick->IsDraggedByPointer()) {
        Close();
        return;
    }
    World& w = GetWorld();
    if (!w.input.PointerDown()) return;
    if (PointerOverControl(w)) return;
    Close();
}

}  // namespace hideout
