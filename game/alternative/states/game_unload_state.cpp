/*
 * Moves the game from a finished level to the load state: the scene at index 0 is made active, the
 * one at index 1 is unloaded, and the unload event triggers the switch. Subscribing comes before
 * the unload request.
 */
#include "game/alternative/states/game_unload_state.h"

#include "engine/core/world.h"
#include "game/alternative/states/game_load_state.h"

namespace hideout::alt {

void GameUnloadState::Initialize() {
    World& world = World::Current();
    if (Scene* start = world.GetSceneAt(0)) world.SetActiveScene(start->handle);
    unloadedToken_ = world.sceneUnloaded.Subscribe([this](const Scene& s) { OnSceneUnloaded(s); });
    Scene* level = world.GetSceneAt(1);
    if (!level) {
        Log::Warning("GameUnloadState: no level scene is loaded; loading the level at once");
        if (auto manager = _gameStateManager.lock()) manager->SwitchToState<GameLoadState>();
        return;
    }
    levelHandle_ = level->handle;
    world.UnloadSceneAsync(levelHandle_);
}

void GameUnloadState::OnSceneUnloaded(const Scene& scene) {
    // The event reports other scenes too; only the handle stored before the request counts.
    if (scene.handle != levelHandle_) return;
    if (auto manager = _gameStateManager.lock()) manager->SwitchToState<GameLoadState>();
}

void GameUnloadState::Dispose() {
    if (unloadedToken_ && World::HasCurrent()) World::Current().sceneUnloaded.Unsubscribe(unloadedToken_);
    unloadedToken_ = 0;
}

}  // namespace hideout::alt
