#include "game/entry/game_entry.h"

#include "engine/core/log.h"
#include "engine/platform/memory_report.h"
#include "engine/services/services.h"
#include "game/bot/game_hooks.h"
#include "game/flow/game_flow.h"
#include "game/layout/game_layout.h"
#include "game/monetization/app_event_tracker.h"

namespace hideout {

void StartGame(World& world, const GameOptions& options) {
    if (!options.memoryReport.empty()) world.AddSystem<MemoryReport>(options.memoryReport, options.memoryEvery);
    // The outside services first: the deployment file and, in a window, drawn advertisements.
    ServicesOptions services;
    services.deploymentPath = options.deployment;
    services.windowed = !options.app.headless;
    Services::Install(world, services);
    AppEventTracker::CheckMilestoneTokens(Services::Get(world).Deployment());
    // The game scene is build index 0; the program starts in it at once.
    world.AddSceneToBuildList("Game", [](World& w, const Scene&) { BuildGameScene(w); });
    Scene& scene = world.CreateScene("Game");
    world.SetActiveScene(scene.handle);
    GameSceneRefs refs = BuildGameScene(world);
    if (!refs.flow || refs.flow->levelTemplates.empty())
        Log::Error("StartGame: the game scene has no playable level (see the level messages above)");
    // Trace file, input script and the autoplay bot act on the scene just built.
    HookOptions hooks;
    hooks.trace = options.app.trace;
    hooks.inputScript = options.inputScript;
    hooks.autoplay = options.autoplay;
    hooks.monkey = options.monkey;
    InstallGameHooks(world, hooks);
}

void EndGame(World& world) {
    if (MemoryReport* report = world.GetSystem<MemoryReport>()) report->End(world);
}

}  // namespace hideout
