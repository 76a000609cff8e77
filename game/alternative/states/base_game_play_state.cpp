/*
 * Carries what a level play needs in either mode: entry resets the result and attaches mediators,
 * coin events add to a running total, and EndPlay fixes the outcome and brings up the end screen.
 * The derived states call Initialize and Dispose from their own overrides and use Unit, Follow and
 * EndPlay in between. The mediator list ties entry to exit, since what AddMediator stores is what
 * Dispose detaches. A missing view or model drops the feature that needs it while the rest of the
 * play goes on.
 */
#include "game/alternative/states/base_game_play_state.h"

#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "game/alternative/level/cages_manager.h"
#include "game/alternative/level/coins_manager.h"
#include "game/alternative/level/rescue_units_manager.h"
#include "game/alternative/ui/end_game_hud.h"
#include "game/alternative/ui/end_game_hud_mediator.h"
#include "game/alternative/ui/game_hud.h"
#include "game/alternative/units/unit_view.h"

namespace hideout::alt {

void BaseGamePlayState::Initialize() {
    decided_ = won_ = false;
    playerCoins_ = 0;
    if (GameView* view = _gameView.Get())
        if (GameHud* hud = view->gameHud.Get()) hud->Show();
    const double delay = _config ? _config->GetValue(GameParam::GameStartDelayDuration) : 0.0;
    // With the game clock at 10 and a delay of 3 this is 13, which the derived states compare with
    // the clock on their one-second ticks. Without a configuration the delay is 0.
    _startTime = Timer::GameTime() + delay;
    // The flag lives on the shared model. Left true by an earlier play, it would end this one at
    // its first one-second tick.
    if (_gameModel) _gameModel->isTimeOut = false;
    if (_gameManager)
        _gameManager->COINS_COLLECTED().Add(
            Callback<UnitView*, int>::Member(this, &BaseGamePlayState::OnCoinsCollected));
    if (Trace::Enabled())
        Trace::Emit("alt_play_started", {{"mode", Mode()}, {"level", _gameModel ? _gameModel->Level() : 0}});
    // The level's rules for the length of the play.
    if (GameView* view = _gameView.Get()) AddMediator(std::make_shared<CagesManager>(), view);
    if (LevelView* level = _levelView.Get()) {
        AddMediator(std::make_shared<RescueUnitsManager>(), level);
        AddMediator(std::make_shared<CoinsManager>(), level);
    }
}

void BaseGamePlayState::Dispose() {
    if (GameView* view = _gameView.Get())
        if (GameHud* hud = view->gameHud.Get()) hud->Hide();
    // Moved out first: a mediator's Hide must not see the list it is being taken out of.
    std::vector<std::shared_ptr<Mediator>> mediators;
    mediators.swap(_mediators);
    // The local list keeps the mediators alive until this function returns, even though the member
    // list is already empty.
    for (const auto& m : mediators) m->Unmediate();
    if (_gameManager)
        _gameManager->COINS_COLLECTED().Remove(
            Callback<UnitView*, int>::Member(this, &BaseGamePlayState::OnCoinsCollected));
}

// A missing level, an index past the end and an empty reference all give null, so callers must
// accept null.
UnitView* BaseGamePlayState::Unit(size_t i) const {
    const LevelView* level = _levelView.Get();
    return level && i < level->units.size() ? level->units[i].Get() : nullptr;
}

size_t BaseGamePlayState::UnitCount() const {
    const LevelView* level = _levelView.Get();
    return level ? level->units.size() : 0;
}

// Coins taken by other units are ignored. The test for a null unit comes before the comparison,
// because a null unit would otherwise match a null player unit.
void BaseGamePlayState::OnCoinsCollected(UnitView* unit, int value) {
    if (_gameManager && unit && unit == _gameManager->PlayerUnit()) playerCoins_ += value;
}

void BaseGamePlayState::EndPlay(bool won) {
    if (decided_) return;
    // Set before the calls below, so an EndPlay reached from inside them returns at once and the
    // first result stands.
    decided_ = true;
    won_ = won;
    if (_gameManager) _gameManager->Decide();
    if (Trace::Enabled())
        Trace::Emit("alt_outcome", {{"result", won ? "win" : "lose"},
                                    {"mode", Mode()},
                                    {"level", _gameModel ? _gameModel->Level() : 0},
                                    {"caught", _gameManager ? _gameManager->CaughtCount() : 0},
                                    {"rescued", _gameManager ? _gameManager->RescuedCount() : 0},
                                    {"coins", playerCoins_}});
    GameView* view = _gameView.Get();
    EndGameHud* screen = view ? view->endGameHud.Get() : nullptr;
    auto end = std::make_shared<EndGameHudMediator>(won);
    // Done even for a null screen: the mediator still gets its dependencies injected, and the
    // NextLevel call below relies on that.
    AddMediator(end, screen);
    if (!screen) {
        // Nobody could press on: the game goes on as if the button had been pressed.
        Log::Warning("BaseGamePlayState: the game view has no end screen; going on to the next level");
        // The local pointer keeps the mediator alive through this call, even if the list lets go
        // of it meanwhile.
        end->NextLevel(won);
    }
}

// The derived states call this after the base Dispose, so the mediators are detached before the
// manager ends the controllers.
void BaseGamePlayState::LeavePlay() {
    Follow(nullptr);
    if (_gameManager) _gameManager->Dispose();
}

void BaseGamePlayState::Follow(UnitView* unit) {
    if (GameView* view = _gameView.Get())
        if (CameraFollower* camera = view->cameraFollower.Get())
            camera->SetTarget(unit ? unit->GetGameObject() : nullptr);
}

}  // namespace hideout::alt
