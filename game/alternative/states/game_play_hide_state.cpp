/*
 * Creates the hiders and their displays on entry, then lets a one-second tick drive the play: it
 * releases the seeker once and looks for an outcome each time. The tick that finds one detaches
 * itself, stops a player still free and calls EndPlay. _startTime doubles as the mark that the
 * seeker is out, and subscribed_ tells Dispose whether the handler is still attached.
 */
#include "game/alternative/states/game_play_hide_state.h"

#include <limits>

#include "engine/core/trace.h"
#include "game/alternative/level/hear_steps_manager.h"
#include "game/alternative/ui/game_hud.h"
#include "game/alternative/ui/game_hud_mediator.h"
#include "game/alternative/ui/radar_hud_mediator.h"
#include "game/alternative/ui/units_holder_hud.h"
#include "game/alternative/ui/units_holder_hud_mediator.h"
#include "game/alternative/units/player_controller.h"
#include "game/alternative/units/unit_view.h"

namespace hideout::alt {

void GamePlayHideState::Initialize() {
    BaseGamePlayState::Initialize();
    // Returning here also skips the timer subscription, which is why OnOneSecondTick uses the game
    // manager without a check.
    if (!_gameManager || UnitCount() < size_t(LevelView::kUnitCount)) {
        Log::Error("GamePlayHideState: the game manager or the level's units are missing; nothing plays");
        return;
    }
    // With seven units this makes units 2 to 6 the five computer-driven hiders. Unit 0 waits for
    // the tick.
    for (size_t i = 2; i < UnitCount(); ++i) _gameManager->CreateEnemy(Unit(i), true);
    _gameManager->CreatePlayer(Unit(1), true);
    Follow(Unit(1));
    if (GameView* view = _gameView.Get())
        if (GameHud* hud = view->gameHud.Get()) {
            AddMediator(std::make_shared<GameHudMediator>(true), hud);
            if (UnitsHolderHud* units = view->unitsHolderHud.Get())
                AddMediator(std::make_shared<UnitsHolderHudMediator>(true), units);
            AddMediator(std::make_shared<RadarHudMediator>(), hud);
        }
    if (LevelView* level = _levelView.Get()) AddMediator(std::make_shared<HearStepsManager>(false), level);
    if (_timer) {
        _timer->ONE_SECOND_TICK().Add(Callback<>::Member(this, &GamePlayHideState::OnOneSecondTick));
        subscribed_ = true;
    }
}

void GamePlayHideState::OnOneSecondTick() {
    if (Timer::GameTime() > _startTime) {
        // No clock value exceeds this, so the block runs once. With a start time of 13, a tick at
        // 12.4 passes by and one at 13.4 releases the seeker.
        _startTime = std::numeric_limits<double>::max();
        _gameManager->CreateEnemy(Unit(0), false);
        if (Trace::Enabled())
            Trace::Emit("alt_control", {{"released", "seeker"}});
    }
    const auto& player = _gameManager->Player();
    // A missing player counts as caught. Being caught also outweighs a time-out seen on the same
    // tick, so that play is lost.
    const bool caught = !player || player->IsDied();
    if (!caught && !(_gameModel && _gameModel->isTimeOut)) return;
    // Detached before EndPlay, which without an end screen moves straight on to the next level.
    _timer->ONE_SECOND_TICK().Remove(Callback<>::Member(this, &GamePlayHideState::OnOneSecondTick));
    subscribed_ = false;
    if (GameView* view = _gameView.Get())
        if (GameHud* hud = view->gameHud.Get()) hud->Hide();
    if (!caught) {
        if (UnitView* unit = player->View()) unit->Idle();
        player->Dispose();
    }
    EndPlay(!caught);
}

void GamePlayHideState::Dispose() {
    BaseGamePlayState::Dispose();
    if (_timer && subscribed_)
        _timer->ONE_SECOND_TICK().Remove(Callback<>::Member(this, &GamePlayHideState::OnOneSecondTick));
    subscribed_ = false;
    // Comes last, so the mediators and the tick are off before the controllers end.
    LeavePlay();
}

}  // namespace hideout::alt
