/*
 * Turns the stored level number into a loaded and checked scene, then hands over to the menu.
 * Initialize subscribes to the world's scene-loaded signal and requests a scene, and OnSceneLoaded
 * checks what arrives. A scene that fails goes to Skip, which requests the next one, so loading
 * and checking repeat until a level passes or as many have failed as there are levels. The fields
 * requested_ and skipped_ carry that loop from one signal to the next.
 */
#include "game/alternative/states/game_load_state.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_system.h"
#include "game/alternative/level/level_view.h"
#include "game/alternative/level/scene_file.h"
#include "game/alternative/states/game_menu_state.h"
#include "game/alternative/units/unit_view.h"

namespace hideout::alt {
namespace {

// The ground rectangle of every navigation mesh now present: (min x, min z, max x, max z).
bool NavigationBounds(World& world, vec4& bounds) {
    const NavMeshTriangulation mesh = NavigationSystem::Get(world).CalculateTriangulation();
    // Returns with the caller's bounds untouched, so they may be read only after a true result.
    if (mesh.vertices.empty()) return false;
    const float inf = std::numeric_limits<float>::infinity();
    // Starts inside out so that the first vertex sets all four sides. Vertices (-2, 0, 1) and (4,
    // 3, 5) give (-2, 1, 4, 5); the height is left out.
    bounds = vec4(inf, inf, -inf, -inf);
    for (const vec3& v : mesh.vertices) {
        bounds.x = std::min(bounds.x, v.x);
        bounds.y = std::min(bounds.y, v.z);
        bounds.z = std::max(bounds.z, v.x);
        bounds.w = std::max(bounds.w, v.z);
    }
    return true;
}

}  // namespace

void GameLoadState::Initialize() {
    auto context = _context.lock();
    if (!_config || !context) {
        Log::Error("GameLoadState: the configuration or the root context is missing; no level is loaded");
        return;
    }
    model_ = GameModel::Load(*_config);
    // The context and this state share one model, so the level and bounds set here later are what
    // the other states read.
    context->Install(model_);
    World& world = World::Current();
    // Subscribed before the first request, so its signal cannot be missed. The handler captures
    // this state, and Dispose uses the token to take it off.
    loadedToken_ = world.sceneLoaded.Subscribe([this](const Scene& s, LoadSceneMode m) { OnSceneLoaded(s, m); });
    skipped_ = 0;

    // A build list of 6 scenes gives 5 levels, with build indices 1 to 5.
    const int levels = world.BuildSceneCount() - 1;  // build index 0 is the start scene
    if (levels < 1) {
        Log::Error("GameLoadState: the build list holds no level scene; the game stays on its start scene");
        return;
    }
    if (model_->Level() < 1 || model_->Level() > levels) {
        Log::Warning(Str("GameLoadState: the stored level ", model_->Level(), " is outside the build list (levels 1..",
                         levels, "); playing level 1"));
        model_->SetLevel(1);
    }
    LoadLevel(model_->Level());
}

void GameLoadState::LoadLevel(int buildIndex) {
    World& world = World::Current();
    // Set before the load starts, because OnSceneLoaded compares the arriving scene with it.
    requested_ = buildIndex;
    const std::string name = SceneFile::SceneNameOf(world.ScenePathByBuildIndex(buildIndex));
    if (!world.LoadSceneAsync(name, LoadSceneMode::Additive))
        Log::Error(Str("GameLoadState: the level scene '", name, "' (build index ", buildIndex, ") cannot be loaded"));
}

void GameLoadState::OnSceneLoaded(const Scene& scene, LoadSceneMode) {
    if (scene.buildIndex != requested_) return;
    World& world = World::Current();
    world.SetActiveScene(scene.handle);

    const std::vector<GameObject*> roots = world.GetRootGameObjects(scene.handle);
    LevelView* view = roots.empty() ? nullptr : roots.front()->GetComponent<LevelView>();
    if (!view) return Skip(scene, "has no LevelView on its first root object");
    // One empty entry rejects the whole level, because the play states pick units by position: 0
    // is the seeker and 1 the player's hider in hide mode.
    if (std::any_of(view->units.begin(), view->units.end(), [](const Ref<UnitView>& u) { return !u; }))
        return Skip(scene, "lists a unit that does not exist");
    if (view->units.size() < size_t(LevelView::kUnitCount))
        return Skip(scene, Str("has ", view->units.size(), " units; a level needs at least ", LevelView::kUnitCount,
                               " (the seeker, the player's hider and five hiders)"));
    vec4 bounds;
    if (!NavigationBounds(world, bounds)) return Skip(scene, "has no navigation mesh");

    auto context = _context.lock();
    auto manager = _gameStateManager.lock();
    if (!context || !manager) return;
    // The bounds and the level view go in before the switch at the end, so the states that follow
    // find them in place.
    model_->levelBounds = bounds;
    context->InstallComponent(view);
    if (Trace::Enabled())
        Trace::Emit("alt_level_loaded", {{"level", model_->Level()},
                                         {"scene", scene.name},
                                         {"units", view->units.size()},
                                         {"coins", view->coins.size()},
                                         {"doors", view->doors.size()},
                                         {"duration", view->duration}});
    manager->SwitchToState<GameMenuState>();
}

void GameLoadState::Skip(const Scene& scene, const std::string& why) {
    World& world = World::Current();
    const int levels = world.BuildSceneCount() - 1;
    Log::Error(Str("GameLoadState: the level scene '", scene.name, "' (build index ", scene.buildIndex, ") ", why,
                   "; it is skipped"));
    world.UnloadSceneAsync(scene.handle);
    // With 3 levels and a start at 2, failures run 2, 3, 1; the third brings the count to 3 and
    // stops the loop after one try each.
    if (++skipped_ >= levels) {
        Log::Error("GameLoadState: no level scene can be played; the game stays on its start scene");
        requested_ = -1;
        return;
    }
    // Wraps from the last level to 1, passing over the start scene at index 0.
    const int next = scene.buildIndex >= levels ? 1 : scene.buildIndex + 1;
    // Keeps the model's level equal to the scene being requested, which the trace reports on
    // success.
    model_->SetLevel(next);
    LoadLevel(next);
}

void GameLoadState::Dispose() {
    // The world may already be gone at shutdown, and then there is no signal left to unsubscribe
    // from.
    if (loadedToken_ && World::HasCurrent()) World::Current().sceneLoaded.Unsubscribe(loadedToken_);
    loadedToken_ = 0;
    requested_ = -1;
}

}  // namespace hideout::alt
