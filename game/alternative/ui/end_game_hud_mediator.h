#pragma once
// EndGameHudMediator: the end screen of a level play, attached by the play state once the play
// is decided. Its one button ("NEXT" after a win, "RESTART" after a loss) asks the ad manager for
// an interstitial advertisement (the "restart" position: its showing or failing is sent as an
// "ad_status" event) and, once that is over or was not shown, moves the level on (NextLevel) and
// goes round through the unload state.
//
// Guarantees beyond the plain rule: a second press while the advertisement is on the way does
// nothing, and a callback of the advertisement that arrives after the screen has gone does
// nothing, so one press moves the level on once.
#include <memory>

#include "game/alternative/core/inject.h"
#include "game/alternative/core/mediator.h"
#include "game/alternative/states/game_state.h"
#include "game/alternative/ui/end_game_hud.h"

namespace hideout::alt {

class GameModel;

class EndGameHudMediator : public ViewMediator<EndGameHud>, public std::enable_shared_from_this<EndGameHudMediator> {
public:
    // The advertisement's position in the "ad_status" events.
    static constexpr const char* kAdPosition = "restart";
    // A lost play sets the level this high before moving it on, so it always wraps to level 1.
    static constexpr int kLostLevel = 10000;

    explicit EndGameHudMediator(bool isWin) : _isWin(isWin) {}

    // The end screen's button was pressed.
    void OnRestartClicked();
    // Moves the level on: after a win to the next level, after a loss (or past the last level) back
    // to level 1 with the stored model removed; then the unload state. Traced "alt_continue".
    void NextLevel(bool isWin);
    bool IsWin() const { return _isWin; }
    // The button was pressed and the level has not moved on yet.
    bool IsWaiting() const { return requested_; }

    static constexpr auto InjectFields() {
        return injection::Fields<EndGameHudMediator>()
            .Private<&EndGameHudMediator::_gameModel, &EndGameHudMediator::_gameStateManager>();
    }

protected:
    void Show() override;
    void Hide() override;

private:
    std::shared_ptr<GameModel> _gameModel;
    std::weak_ptr<GameStateManager> _gameStateManager;
    bool _isWin;
    bool requested_ = false;
    uint64_t clickToken_ = 0;
};

}  // namespace hideout::alt
