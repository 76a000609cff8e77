/*
 * Runs the loading screen as a coroutine: Open shows it and starts Loading, which plays the bar's
 * tweens one after another and calls Close itself. The completion flag links each tween to the
 * wait that follows it.
 */
#include "game/screens/loading_view.h"

#include "engine/core/game_object.h"
#include "engine/core/tween_manager.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "game/monetization/ad_manager.h"
#include "game/screens/screen_common.h"

namespace hideout {

void LoadingView::Open() {
    GetGameObject()->SetActive(true);
    screens::TraceScreen("loading", true);
    // Asked of the ad manager even when it has not started yet: it keeps the request.
    if (AdManager* ads = AdManager::Instance()) ads->HideBanner();
    StartSequence(Loading());
}

void LoadingView::Close() {
    GetGameObject()->SetActive(false);
    screens::TraceScreen("loading", false);
    if (AdManager* ads = AdManager::Instance()) ads->ShowBanner();
    // Called last, so the screen is already hidden and the banner requested when the flow takes
    // over.
    if (OnClose) OnClose();
}

Sequence LoadingView::Loading() {
    Random& random = GetWorld().random;
    struct Step {
        float lo, hi, durLo, durHi, pause;
    };
    // Ends of each step's fill and duration ranges, then the pause after it.
    const Step steps[] = {
        {0.4f, 0.6f, 0.9f, 1.1f, 0.3f}, {0.7f, 0.9f, 0.6f, 0.7f, 0.4f}, {1.0f, 1.0f, 0.35f, 0.35f, 0.5f}};
    if (imageFilled) imageFilled->fillAmount = 0.0f;
    for (const Step& s : steps) {
        const float end = s.lo == s.hi ? s.lo : random.Range(s.lo, s.hi);
        const float dur = s.durLo == s.durHi ? s.durLo : random.Range(s.durLo, s.durHi);
        // Cleared before the tween starts; otherwise the previous step's true would let the wait
        // below pass at once.
        tweenCompleted_ = false;
        // Without an image the step counts as complete immediately, so the screen still closes
        // after the pauses.
        if (imageFilled)
            DOFillAmount(imageFilled.Get(), end, dur).SetEase(Ease::InOutQuad).OnComplete([this] {
                tweenCompleted_ = true;
            });
        else
            tweenCompleted_ = true;
        co_await WaitUntil([this] { return tweenCompleted_; });
        co_await Wait(s.pause);
    }
    Close();
}

}  // namespace hideout
