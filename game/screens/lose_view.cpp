/*
 * Offers the ways on after a lost level: replay, next, or a rewarded advertisement for a skip or a
 * booster. SetMode chooses what is visible, and the plain buttons run their callback and close.
 * The four advertisement buttons share Rewarded, which runs the chosen callback only once the
 * reward arrives.
 */
#include "game/screens/lose_view.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/monetization/ad_manager.h"
#include "game/monetization/app_event_tracker.h"
#include "game/screens/screen_common.h"
#include "game/screens/toast_message.h"

namespace hideout {

void LoseView::SetMode(GameMode gameMode, bool canNext) {
    screens::SetShown(objectModeHide, gameMode == GameMode::Hide);
    screens::SetShown(objectModeSeek, gameMode == GameMode::Seek);
    // All are hidden first, so the pick of an earlier loss does not stay beside the new one.
    for (const Ref<GameObject>& b : boosterButtons) screens::SetShown(b, false);
    // The order of boosterButtons matters: the draw starts at index 0 and its limit is lower for
    // Seek, so boosters meant only for Hide belong at the end.
    const int offers = gameMode == GameMode::Hide ? 3 : 2;
    const int pick = GetWorld().random.Range(0, offers);
    if (pick < int(boosterButtons.size())) screens::SetShown(boosterButtons[size_t(pick)], true);
    screens::SetShown(nextButton, canNext);
    screens::SetShown(skipButton, !canNext);
}

void LoseView::Open() {
    GetGameObject()->SetActive(true);
    screens::TraceScreen("lose", true);
}

void LoseView::Close() {
    GetGameObject()->SetActive(false);
    screens::TraceScreen("lose", false);
}

void LoseView::ReplayButtonClicked() {
    if (OnReplay) OnReplay();
    Close();
}

void LoseView::NextButtonClicked() {
    if (OnNext) OnNext();
    Close();
}

// Takes a pointer to the callback member, so the callback is looked up when the reward arrives,
// not when the button is clicked.
void LoseView::Rewarded(std::function<void()> LoseView::*callback, const std::string& position) {
    // The advertisement may finish after this view is gone, so the lambdas hold a Ref and check it
    // instead of capturing `this`.
    Ref<LoseView> self(this);
    // Shared by a missing ad manager and a failed advertisement; the event is sent even without
    // the view, but the toast needs its world.
    auto failed = [self, position] {
        AppEventTracker::PushRewardedAdEvent(position, false);
        if (LoseView* v = self.Get()) ToastMessage::Show(v->GetWorld(), ToastMessage::kRewardedNotReady);
    };
    if (!AdManager::IsInstanceExisting()) {
        failed();
        return;
    }
    AdManager::Instance()->ShowRewardedAd(
        [self, callback, position] {
            LoseView* v = self.Get();
            if (!v) return;
            // Close deactivates the object, so an inactive one means that the player already chose
            // another way; running the callback now would disturb that play.
            if (!v->GetGameObject()->ActiveSelf()) {
                // A network later than its advertisement: the player has gone on another way.
                Log::Warning(Str("LoseView: the reward for \"", position,
                                 "\" came after the player left the lose screen; nothing is replayed"));
                return;
            }
            if (auto& f = v->*callback) f();
            v->Close();
            AppEventTracker::PushRewardedAdEvent(position, true);
        },
        failed);
}

void LoseView::SkipButtonClicked() { Rewarded(&LoseView::OnSkip, "skip"); }
void LoseView::SpeedUpButtonClicked() { Rewarded(&LoseView::OnSpeedUp, "speed_up"); }
void LoseView::IgnoreWallButtonClicked() { Rewarded(&LoseView::OnIgnoreWall, "ignore_wall"); }
void LoseView::InvisibleButtonClicked() { Rewarded(&LoseView::OnInvisible, "invisible"); }

}  // namespace hideout
