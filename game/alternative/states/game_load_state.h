#pragma once
// GameLoadState: loads the level scene of the model's level (its build index) next to the start
// scene. When the scene has loaded it becomes the active scene, the ground bounds come from its
// navigation mesh, its LevelView is registered, and the menu follows.
//
// A stored level outside the build list is logged and brought back to level 1. A level scene
// that cannot be played (no LevelView on its first root object, fewer units than the level
// contract needs, no navigation mesh) is reported, unloaded and skipped for the next level; when
// no level scene can be played the game stays on its start scene and says so.
#include <cstdint>
#include <memory>

#include "game/alternative/config/game_config.h"
#include "game/alternative/config/game_model.h"
#include "game/alternative/core/context.h"
#include "game/alternative/states/game_state.h"

namespace hideout {
struct Scene;
enum class LoadSceneMode;
}  // namespace hideout

namespace hideout::alt {

class GameLoadState : public GameState {
public:
    void Initialize() override;
    void Dispose() override;

    static constexpr auto InjectFields() {
        return injection::Fields<GameLoadState>()
            .Private<&GameLoadState::_config, &GameLoadState::_context, &GameLoadState::_gameStateManager>();
    }

private:
    void LoadLevel(int buildIndex);
    void OnSceneLoaded(const Scene& scene, LoadSceneMode mode);
    // Reports why the scene cannot be played, unloads it and loads the next level, if any.
    void Skip(const Scene& scene, const std::string& why);

    std::shared_ptr<GameConfig> _config;
    std::weak_ptr<Context> _context;
    std::weak_ptr<GameStateManager> _gameStateManager;
    std::shared_ptr<GameModel> model_;
    uint64_t loadedToken_ = 0;
    int requested_ = -1;  // build index being loaded
    int skipped_ = 0;     // unplayable levels met in this load
};

}  // namespace hideout::alt
