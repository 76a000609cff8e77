#include "game/screens/toast_message.h"

#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/services/services.h"
#include "engine/ui/text.h"

namespace hideout {

void ToastMessage::Show(const std::string& msg) {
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
    if (current != shown_ && current.empty()) shown_.clear();
    GameObject* target = panel ? panel.Get() : (label ? label->GetGameObject() : nullptr);
    if (label && !current.empty()) label->text = current;
    if (target && target->ActiveSelf() != !current.empty()) target->SetActive(!current.empty());
}

}  // namespace hideout
