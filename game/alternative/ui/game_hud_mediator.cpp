/*
 * Runs a play's clock in two stages. Show starts a linear tween that takes the countdown from the
 * start delay to 0; its completion calls StartTimedPart, which notes the game time and lets
 * OnPostTick refresh the time left until it is up. Hide is the counterpart of both: it ends the
 * tween and removes the callbacks that Show and StartTimedPart added.
 */
#include "game/alternative/ui/game_hud_mediator.h"

#include "engine/core/trace.h"
#include "engine/core/tween_manager.h"
#include "engine/core/world.h"
#include "game/alternative/config/game_config.h"
#include "game/alternative/config/game_model.h"
#include "game/alternative/core/timer.h"
#include "game/alternative/level/level_view.h"
#include "game/alternative/units/game_manager.h"
#include "game/alternative/units/unit_view.h"

namespace hideout::alt {

void GameHudMediator::Show() {
    GameHud* hud = _view.Get();
    if (!hud) return;
    hud->SetTimeToHideLabelText(_isHided ? "Time to Hide" : "Starting in");
    const float delay = _config ? _config->GetValue(GameParam::GameStartDelayDuration) : 0.0f;
    hud->SetTimeToHide(delay);
    Ref<GameHud> target(hud);
    // The display is the tween's target, which is how StopTweens finds it. The completion holds a
    // plain `this`, so the tween must be ended before this mediator goes.
    TweenManager::Of(hud->GetWorld())
        .To<float>([target] { return target ? target->TimeToHide() : 0.0f; },
                   [target](float v) {
                       if (target) target->SetTimeToHide(v);
                   },
                   0.0f, delay)
        .SetEase(Ease::Linear)
        .SetTarget(hud)
        .OnComplete([this] { StartTimedPart(); });
    // A duration of 0 keeps the label and the bar's frame hidden until the countdown is over.
    hud->SetTimeLeft(0.0, 0.0f, _isHided);
    hud->SetCoins(0);
    if (auto manager = _gameManager.lock())
        manager->COINS_COLLECTED().Add(Callback<UnitView*, int>::Member(this, &GameHudMediator::OnCoinsCollected));
}

void GameHudMediator::Hide() {
    // The countdown's tween among them: its completion would start a timed part nobody shows.
    if (GameHud* hud = _view.Get()) hud->StopTweens();
    if (auto manager = _gameManager.lock())
        manager->COINS_COLLECTED().Remove(Callback<UnitView*, int>::Member(this, &GameHudMediator::OnCoinsCollected));
    // timing_ is true only while OnPostTick is registered; after a time-out it has already removed
    // itself.
    if (_timer && timing_) _timer->POST_TICK().Remove(Callback<>::Member(this, &GameHudMediator::OnPostTick));
    timing_ = false;
}

void GameHudMediator::StartTimedPart() {
    GameHud* hud = _view.Get();
    const LevelView* level = _levelView.Get();
    if (!hud || !level || !_timer) return;
    _startTime = Timer::GameTime();
    _timer->POST_TICK().Add(Callback<>::Member(this, &GameHudMediator::OnPostTick));
    timing_ = true;
    hud->SetTimeLeft(_startTime, level->duration, _isHided);
}

void GameHudMediator::OnPostTick() {
    GameHud* hud = _view.Get();
    const LevelView* level = _levelView.Get();
    if (!hud || !level) return;
    // For a level with no duration this is false at every tick, so the model's time-out is not set
    // here.
    if (!hud->SetTimeLeft(_startTime, level->duration, _isHided)) return;
    _timer->POST_TICK().Remove(Callback<>::Member(this, &GameHudMediator::OnPostTick));
    timing_ = false;
    if (_gameModel) _gameModel->isTimeOut = true;
    if (Trace::Enabled()) Trace::Emit("alt_time_out", {{"duration", level->duration}});
}

void GameHudMediator::OnCoinsCollected(UnitView* unit, int value) {
    auto manager = _gameManager.lock();
    GameHud* hud = _view.Get();
    // The event carries the unit that collected; coins of units other than the player's are not
    // shown.
    if (!hud || !manager || !unit || manager->PlayerUnit() != unit) return;
    hud->SetCoins(hud->Coins() + value);
}

}  // namespace hideout::alt
