/*
 * Raises toasts through the phone services and mirrors the one now up in a label. ToastView uses
 * two sources: the toastShown event, which traces new texts, and CurrentToast, which Update polls
 * to set the text, the visibility and the position. While a toast is up, Place gathers the visible
 * buttons and ClearOfButtons tests the toast's rectangle against them.
 */
#include "game/screens/toast_message.h"

#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace hideout {

void ToastMessage::Show(const std::string& msg) {
    // With no current world there are no phone services to reach, so the message is dropped.
    if (!World::HasCurrent()) return;
    Show(World::Current(), msg);
}

void ToastMessage::Show(World& world, const std::string& msg) { Services::Get(world).Phone().ShowToast(msg); }

void ToastView::Start() {
    subscription_ =
        Services::Get(GetWorld()).Phone().toastShown.Subscribe([this](const std::string& t) { OnToast(t); });
    subscribed_ = true;
    Update();
}

void ToastView::OnDestroy() {
    if (subscribed_) Services::Get(GetWorld()).Phone().toastShown.Unsubscribe(subscription_);
    subscribed_ = false;
}

void ToastView::OnToast(const std::string& text) {
    // The same text raised again while it is still up (two callers reporting one failure) is one
    // toast for the player.
    if (text == shown_) return;
    Trace::Emit("toast", {{"text", text}});
    shown_ = text;
}

void ToastView::Update() {
    const std::string& current = Services::Get(GetWorld()).Phone().CurrentToast();
    // Forgetting the text once the toast is gone lets the same message count as new next time.
    if (current != shown_ && current.empty()) shown_.clear();
    GameObject* target = panel ? panel.Get() : (label ? label->GetGameObject() : nullptr);
    if (label && !current.empty()) label->text = current;
    if (target && target->ActiveSelf() != !current.empty()) target->SetActive(!current.empty());
    if (current.empty()) {
        placed_ = false;
    } else if (target) {
        Place(*target);
    }
}

// Reads buttons_, so Place must refresh that list first. The clearance is in canvas units but the
// rectangles are in pixels: a toast 40 units high that covers 80 pixels gives a scale of 2, so 16
// units become 32 pixels. Edges that just touch count as clear.
bool ToastView::ClearOfButtons(const RectTransform& rect) const {
    const ScreenRect r = rect.GetScreenRect();
    const float unitsHigh = rect.Size().y;
    const float pixelsPerUnit = unitsHigh > 0.0f ? r.Size().y / unitsHigh : 1.0f;
    const vec2 lo = r.min - vec2(buttonClearance * pixelsPerUnit), hi = r.max + vec2(buttonClearance * pixelsPerUnit);
    for (Button* b : buttons_) {
        const auto* brt = b->GetGameObject()->GetComponent<RectTransform>();
        if (!brt) continue;
        const ScreenRect br = brt->GetScreenRect();
        if (br.min.x < hi.x && br.max.x > lo.x && br.min.y < hi.y && br.max.y > lo.y) return false;
    }
    return true;
}

void ToastView::Place(GameObject& target) {
    auto* rt = target.GetComponent<RectTransform>();
    RectTransform* parent = rt ? rt->ParentRect() : nullptr;
    if (!rt || !parent) return;
    // Taken once, before the first move, because the search below overwrites anchoredPosition.y.
    if (!homeTaken_) {
        homeY_ = rt->anchoredPosition.y;
        homeTaken_ = true;
    }
    World& world = GetWorld();
    UiSystem::Get(world).VisibleButtons(world, buttons_);
    // Screens open and close under a toast: it keeps its place while that stays clear.
    if (placed_ && ClearOfButtons(*rt)) return;
    placed_ = true;
    // Highest y tried: a parent 1000 units high and a toast of 60 give 1000 - 60 - 16 = 924.
    const float top = parent->Size().y - rt->Size().y - buttonClearance;
    for (float y = homeY_; y <= top; y += placeStep) {
        rt->anchoredPosition.y = y;
        if (ClearOfButtons(*rt)) return;
    }
    rt->anchoredPosition.y = homeY_;  // nowhere clear: its own place
}

}  // namespace hideout
