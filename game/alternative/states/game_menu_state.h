#pragma once
// GameMenuState: the menu on the loaded level. The camera stands at its default place with the
// menu's wide view; the menu shows the level scene's name and two buttons: "BtnHide" starts a hide
// play, "BtnSeek" a seek play, each zooming the camera to its play view.
#include <cstdint>
#include <memory>

#include "engine/core/object.h"
#include "game/alternative/config/game_config.h"
#include "game/alternative/level/game_view.h"
#include "game/alternative/states/game_state.h"

namespace hideout::alt {

class GameMenuState : public GameState {
public:
    void Initialize() override;
    void Dispose() override;

    void OnBtnHideClicked();
    void OnBtnSeekClicked();

    static constexpr auto InjectFields() {
        return injection::Fields<GameMenuState>()
            .Private<&GameMenuState::_gameView, &GameMenuState::_gameStateManager, &GameMenuState::_gameConfig>();
    }

private:
    Ref<GameView> _gameView;
    std::weak_ptr<GameStateManager> _gameStateManager;
    std::shared_ptr<GameConfig> _gameConfig;
    uint64_t hideToken_ = 0;
    uint64_t seekToken_ = 0;
};

}  // namespace hideout::alt
