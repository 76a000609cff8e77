#include "game/alternative/states/base_game_play_state.h"

#include "game/alternative/ui/game_hud.h"

namespace hideout::alt {

void BaseGamePlayState::Initialize() {
    if (GameView* view = _gameView.Get())
        if (GameHud* hud = view->gameHud.Get()) hud->Show();
    const double delay = _config ? _config->GetValue(GameParam::GameStartDelayDuration) : 0.0;
    _startTime = Timer::GameTime() + delay;
}

void BaseGamePlayState::Dispose() {
    if (GameView* view = _gameView.Get())
        if (GameHud* hud = view->gameHud.Get()) hud->Hide();
    // Moved out first: a mediator's Hide must not see the list it is being taken out of.
    std::vector<std::shared_ptr<Mediator>> mediators;
    mediators.swap(_mediators);
    for (const auto& m : mediators) m->Unmediate();
}

}  // namespace hideout::alt
