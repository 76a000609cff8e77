/*
 * Lets the hiders run alone during the start delay, gives the player the seeker at the first tick
 * past it, and ends the play when the hiders or the time run out. Initialize sets up the waiting
 * phase, and OnOneSecondTick does both the handover and the check for an outcome. The joystick
 * belongs to the shared in-play display, so its hidden state has to be undone on leaving.
 */
#include "game/alternative/states/game_play_seek_state.h"

#include <limits>

#include "engine/core/trace.h"
#include "engine/ui/joystick.h"
#include "game/alternative/level/hear_steps_manager.h"
#include "game/alternative/ui/game_hud.h"
#include "game/alternative/ui/game_hud_mediator.h"
#include "game/alternative/ui/units_holder_hud.h"
#include "game/alternative/ui/units_holder_hud_mediator.h"
#include "game/alternative/units/player_controller.h"
#include "game/alternative/units/unit_view.h"

namespace hideout::alt {
namespace {

// A missing view, display or joystick is passed over, so callers need no checks of their own.
void ShowJoystick(GameView* view, bool show) {
    GameHud* hud = view ? view->gameHud.Get() : nullptr;
    if (Joystick* joystick = hud ? hud->joystick.Get() : nullptr) joystick->GetGameObject()->SetActive(show);
}

}  // namespace

void GamePlaySeekState::Initialize() {
    BaseGamePlayState::Initialize();
    // The early return leaves the tick unsubscribed, so the handler can count on a game manager.
    if (!_gameManager || UnitCount() < size_t(LevelView::kUnitCount)) {
        Log::Error("GamePlaySeekState: the game manager or the level's units are missing; nothing plays");
        return;
    }
    ShowJoystick(_gameView.Get(), false);
    // Unit 0 gets no controller yet; the camera already follows it, but it cannot be steered until
    // the handover.
    for (size_t i = 1; i < UnitCount(); ++i) _gameManager->CreateEnemy(Unit(i), true);
    Follow(Unit(0));
    if (UnitView* seeker = Unit(0))
        if (GameView* view = _gameView.Get()) seeker->SetOutline(&view->outlineMaterials);
    if (GameView* view = _gameView.Get())
        if (GameHud* hud = view->gameHud.Get()) {
            AddMediator(std::make_shared<GameHudMediator>(false), hud);
            if (UnitsHolderHud* units = view->unitsHolderHud.Get())
                AddMediator(std::make_shared<UnitsHolderHudMediator>(false), units);
        }
    if (LevelView* level = _levelView.Get()) AddMediator(std::make_shared<HearStepsManager>(true), level);
    if (_timer) {
        _timer->ONE_SECOND_TICK().Add(Callback<>::Member(this, &GamePlaySeekState::OnOneSecondTick));
        subscribed_ = true;
    }
}

void GamePlaySeekState::OnOneSecondTick() {
    if (Timer::GameTime() > _startTime) {
        // Reusing the start time as a latch keeps the handover from running again on later ticks.
        _startTime = std::numeric_limits<double>::max();
        if (GameView* view = _gameView.Get())
            if (CameraFollower* camera = view->cameraFollower.Get())
                if (_config) camera->ZoomTo(_config->GetValue(GameParam::CameraGameZoom), 1.0f);
        _gameManager->CreatePlayer(Unit(0), false);
        ShowJoystick(_gameView.Get(), true);
        // Done at the handover and not on entry, so the hiders stay in sight during the start
        // delay.
        for (size_t i = 1; i < UnitCount(); ++i)
            if (UnitView* hider = Unit(i)) hider->SetIsVisible(false);
        if (Trace::Enabled())
            Trace::Emit("alt_control", {{"released", "player"}});
    }
    const bool timeOut = _gameModel && _gameModel->isTimeOut;
    // With two hiders left and time remaining the play goes on; no hider left or a time-out falls
    // through to the ending.
    if (!timeOut && _gameManager->EnemiesCount() >= 1) return;
    _timer->ONE_SECOND_TICK().Remove(Callback<>::Member(this, &GamePlaySeekState::OnOneSecondTick));
    subscribed_ = false;
    // There is no player yet if the play ends before the handover. The view is fetched and set
    // idle before the controller is disposed.
    if (const auto& player = _gameManager->Player()) {
        if (UnitView* unit = player->View()) unit->Idle();
        player->Dispose();
    }
    if (GameView* view = _gameView.Get())
        if (GameHud* hud = view->gameHud.Get()) hud->Hide();
    // The count decides, not the clock: a time-out on the same tick as the last catch is a win,
    // while one with a single hider left is a loss.
    EndPlay(_gameManager->EnemiesCount() == 0);
}

void GamePlaySeekState::Dispose() {
    BaseGamePlayState::Dispose();
    if (_timer && subscribed_)
        _timer->ONE_SECOND_TICK().Remove(Callback<>::Member(this, &GamePlaySeekState::OnOneSecondTick));
    subscribed_ = false;
    // Needed even when the play ends before the handover, because hide mode uses the same joystick
    // and does not switch it on itself.
    ShowJoystick(_gameView.Get(), true);
    LeavePlay();
}

}  // namespace hideout::alt
