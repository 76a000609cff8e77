/*
 * Shows the reward of a won level and runs the multiplier spin. Open starts an endless tween that
 * turns the needle; Update reads the angle back from the transform, maps it through MultiplierAt
 * and refreshes the texts. A successful rewarded ad stops the needle, pays out with the last
 * spinMultiply and passes the coin count-up to StartView. totalReward stays the unmultiplied base
 * throughout, so SetRewardHideMode or SetRewardSeekMode has to run before the spin can pay.
 */
#include "game/screens/win_view.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/tween_manager.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/monetization/ad_manager.h"
#include "game/monetization/app_event_tracker.h"
#include "game/profile/user_data.h"
#include "game/screens/screen_common.h"
#include "game/screens/start_view.h"
#include "game/screens/toast_message.h"

namespace hideout {

// The first and last values are equal, so the restarting loop does not make the needle jump. Over
// the 4 s sweep the turning points fall at 0.8 s and 2.4 s.
AnimationCurve WinView::DefaultNeedleCurve() {
    // Fractions of 90 degrees: +0.4 = 36 deg (x2), -1.0 = -90 deg (x5). Linear pieces keep the
    // needle moving at a readable pace and pass each band for a good part of a second.
    return AnimationCurve({{0.0f, 0.0f}, {0.2f, 0.4f}, {0.6f, -1.0f}, {1.0f, 0.0f}});
}

// Folds the angle into (-180, 180] before comparing, because a needle at -60 may be reported as
// 300. So 300 becomes -60 and gives 4, 350 becomes -10 and gives 3, and 36 gives 2. A band's lower
// limit belongs to the next higher multiplier: exactly 18 gives 3 and exactly -41 gives 4.
int WinView::MultiplierAt(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (a > 180.0f) a -= 360.0f;
    if (a > 18.0f) return 2;
    if (a > -41.0f) return 3;
    if (a > -78.0f) return 4;
    return 5;
}

void WinView::SetReward(const char* label, int count, int perHider, int collected, int total) {
    if (textRescue) textRescue->text = std::string(label) + std::to_string(count);
    if (textRescueReward) textRescueReward->text = std::to_string(perHider * count);
    if (textCollectedReward) textCollectedReward->text = std::to_string(collected);
    if (textTotalReward) textTotalReward->text = std::to_string(total);
    totalReward = total;
}

void WinView::SetRewardHideMode(int rescueCount, int rewardPerRescue, int collected, int total) {
    SetReward("Rescued ", rescueCount, rewardPerRescue, collected, total);
}

void WinView::SetRewardSeekMode(int catchCount, int rewardPerCatch, int collected, int total) {
    SetReward("Found ", catchCount, rewardPerCatch, collected, total);
}

void WinView::Open() {
    GetGameObject()->SetActive(true);
    screens::SetShown(spinObject, true);
    tweenNeedleRotate.Kill();
    if (needleRect) {
        RectTransform* needle = needleRect.Get();
        needle->GetTransform().SetLocalEulerAngles(vec3(0.0f));
        // The tween holds its own copy, so changing animCurveNeedle takes effect at the next Open.
        auto curve = std::make_shared<AnimationCurve>(animCurveNeedle);
        tweenNeedleRotate =
            TweenManager::Of(GetWorld())
                .Value(0.0f, 1.0f, kSweepSeconds,
                       [needle, curve](float t) {
                           needle->GetTransform().SetLocalEulerAngles(vec3(0, 0, curve->Evaluate(t) * kSweepDegrees));
                       })
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Restart)
                .SetTarget(needle);
    }
    screens::TraceScreen("win", true);
}

void WinView::Close() {
    GetGameObject()->SetActive(false);
    tweenNeedleRotate.Kill();
    screens::TraceScreen("win", false);
}

void WinView::ReplayButtonClicked() {
    // The callback runs while this view is still active; closing comes after it.
    if (OnReplay) OnReplay();
    Close();
}

void WinView::NextButtonClicked() {
    if (OnNext) OnNext();
    Close();
}

void WinView::OnSpinClicked() {
    if (!AdManager::IsInstanceExisting()) {
        AppEventTracker::PushRewardedAdEvent("spin", false);
        ToastMessage::Show(GetWorld(), ToastMessage::kRewardedNotReady);
        return;
    }
    // The ad may finish after this view is gone, so the callbacks hold a Ref and check it instead
    // of capturing this.
    Ref<WinView> self(this);
    AdManager::Instance()->ShowRewardedAd(
        [self] {
            WinView* v = self.Get();
            if (!v) return;
            // Stopping the needle first keeps the multiplier that is paid out in step with the
            // dial.
            v->tweenNeedleRotate.Kill();
            screens::SetShown(v->spinObject, false);
            if (v->textTotalReward) v->textTotalReward->text = std::to_string(v->spinMultiply * v->totalReward);
            // Adds only the part above the base total: 50 coins at x4 show 200 and add 150. This
            // must come before SetCoinAnimated, which reads the profile's balance as its target.
            if (UserData::current) UserData::current->coin += v->totalReward * (v->spinMultiply - 1);
            screens::SetShown(v->coinEffect, true);
            if (v->startView) v->startView->SetCoinAnimated(v->coinEffect.Get());
            AppEventTracker::PushRewardedAdEvent("spin", true);
        },
        [self] {
            AppEventTracker::PushRewardedAdEvent("spin", false);
            if (WinView* v = self.Get()) ToastMessage::Show(v->GetWorld(), ToastMessage::kRewardedNotReady);
        });
}

void WinView::Update() {
    if (!needleRect) return;
    spinMultiply = MultiplierAt(needleRect->GetTransform().LocalEulerAngles().z);
    // Texts are rewritten only when the needle enters another band; prevSpinMultiply starts at 0,
    // which no band yields, so the first pass writes them.
    if (spinMultiply == prevSpinMultiply) return;
    prevSpinMultiply = spinMultiply;
    if (textMultiply) textMultiply->text = Str("x", spinMultiply);
    if (textTotalReward) textTotalReward->text = std::to_string(spinMultiply * totalReward);
}

}  // namespace hideout
