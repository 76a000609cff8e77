#include "game/alternative/ui/end_game_hud_mediator.h"

#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/alternative/config/game_model.h"
#include "game/alternative/core/log.h"
#include "game/alternative/states/game_unload_state.h"
#include "game/monetization/ad_manager.h"
#include "game/monetization/app_event_tracker.h"

namespace hideout::alt {

void EndGameHudMediator::Show() {
    requested_ = false;
    EndGameHud* hud = _view.Get();
    if (!hud) return;
    hud->SetOutcome(_isWin);
    hud->SetRestartLabel(_isWin ? "NEXT" : "RESTART");
    hud->Show();
    if (Button* button = hud->BtnRestart.Get()) clickToken_ = button->onClick.Subscribe([this] { OnRestartClicked(); });
}

void EndGameHudMediator::Hide() {
    EndGameHud* hud = _view.Get();
    if (!hud) return;
    hud->Hide();
    if (Button* button = hud->BtnRestart.Get()) button->onClick.Unsubscribe(clickToken_);
    clickToken_ = 0;
}

void EndGameHudMediator::OnRestartClicked() {
    if (requested_ || !IsActive()) return;
    requested_ = true;
    // Held for the whole call: the level change below ends the play state, which lets its
    // mediators go while this one is still running.
    const std::shared_ptr<EndGameHudMediator> self = shared_from_this();
    const int level = _gameModel ? _gameModel->Level() : 0;
    // The registered one, else one in the scene (it registers on its first frame).
    AdManager* ads =
        AdManager::IsInstanceExisting() ? AdManager::Instance() : World::Current().FindObjectOfType<AdManager>();
    if (!ads) {
        Log::Warning("EndGameHudMediator: no ad manager; going on without an advertisement");
        NextLevel(_isWin);
        return;
    }
    const std::weak_ptr<EndGameHudMediator> weak = self;
    // Each callback does nothing once the screen has gone (the play was left some other way).
    auto live = [weak]() -> std::shared_ptr<EndGameHudMediator> {
        auto m = weak.lock();
        return m && m->IsActive() ? m : nullptr;
    };
    ads->ShowInterstitialAd(
        [live] {
            if (auto m = live()) m->NextLevel(m->_isWin);
        },
        [live, level] {
            if (live()) AppEventTracker::PushForcedAdEvent(kAdPosition, level, true);
        },
        [live, level] {
            if (live()) AppEventTracker::PushForcedAdEvent(kAdPosition, level, false);
        });
}

void EndGameHudMediator::NextLevel(bool isWin) {
    auto manager = _gameStateManager.lock();
    if (!_gameModel || !manager) {
        Log::Error("EndGameHudMediator: the model or the state manager is missing; the level stays");
        return;
    }
    requested_ = false;
    const int from = _gameModel->Level();
    const int next = (isWin ? from : kLostLevel) + 1;
    // Past the last scene of the build list (always after a loss): back to level 1.
    const bool removed = next >= World::Current().BuildSceneCount();
    if (removed)
        _gameModel->Remove();
    else
        _gameModel->SetLevel(next);
    if (Trace::Enabled())
        Trace::Emit("alt_continue", {{"from", from}, {"win", isWin}, {"level", removed ? 1 : next}, {"removed", removed}});
    manager->SwitchToState(std::make_shared<GameUnloadState>());
}

}  // namespace hideout::alt
