#pragma once
// GameUnloadState: entered (as a new object) after a level play's end screen. The start scene
// becomes the active scene again, the level scene is unloaded, and the load state follows, which
// loads the model's level.
#include <cstdint>
#include <memory>

#include "game/alternative/states/game_state.h"

namespace hideout {
struct Scene;
}

namespace hideout::alt {

class GameUnloadState : public GameState {
public:
    void Initialize() override;
    void Dispose() override;

    static constexpr auto InjectFields() {
        return injection::Fields<GameUnloadState>().Private<&GameUnloadState::_gameStateManager>();
    }

private:
    void OnSceneUnloaded(const Scene& scene);

    std::weak_ptr<GameStateManager> _gameStateManager;
    uint64_t unloadedToken_ = 0;
    int levelHandle_ = 0;
};

}  // namespace hideout::alt
