#include "game/alternative/level/start_scene_builder.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "game/alternative/level/camera_follower.h"
#include "game/alternative/level/component_pool_factory.h"
#include "game/alternative/level/game_view.h"
#include "game/alternative/level/level_view.h"
#include "game/alternative/level/pool_templates.h"
#include "game/alternative/level/remote_config_starter.h"
#include "game/alternative/level/scene_data.h"
#include "game/alternative/states/game_start_behaviour.h"
#include "game/alternative/ui/end_game_hud.h"
#include "game/alternative/ui/game_hud.h"
#include "game/alternative/ui/menu_hud.h"
#include "game/alternative/ui/screens_builder.h"
#include "game/alternative/ui/units_holder_hud.h"
#include "game/monetization/ad_manager.h"
#include "game/monetization/remote_config_control.h"
#include "game/monetization/tracker_controller.h"

namespace hideout::alt {
namespace {

ComponentPoolFactory* Pool(World& world, GameObject& game, Template copied, int count) {
    GameObject* o = world.CreateObject(copied.name + "Pool", &game.GetTransform());
    auto* pool = o->AddComponent<ComponentPoolFactory>();
    pool->_template = std::move(copied);
    pool->_count = count;
    return pool;
}

}  // namespace

GameObject* StartSceneBuilder::Build(World& world, const StartSceneData& start) {
    // The outside services first, as in the main game's scene: analytics (which starts the remote
    // values once it is ready) and the ad manager, whose interstitials the end screen asks for.
    GameObject* systems = world.CreateObject("Systems");
    systems->AddComponent<Analytics::TrackerController>();
    systems->AddComponent<RemoteConfigStarter>();
    world.CreateObject("AdManager")->AddComponent<AdManager>();
    world.CreateObject("RemoteConfigControl")->AddComponent<RemoteConfigControl>();

    GameObject* cameraObject = world.CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->GetTransform().SetPosition(start.cameraPosition);
    cameraObject->GetTransform().SetEulerAngles(start.cameraRotation);
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->farClipPlane = 300.0f;
    camera->backgroundColor = start.background;
    cameraObject->AddComponent<AudioListener>();
    auto* follower = cameraObject->AddComponent<CameraFollower>();
    follower->camera = camera;
    follower->lerpFactor = start.cameraLerpFactor;
    follower->Radius = start.cameraRadius;
    follower->ZoomDuration = start.zoomDuration;
    follower->SetEnabled(false);  // until the play gives it a target

    GameObject* light = world.CreateObject("Light");
    light->AddComponent<Light>();
    light->GetTransform().SetEulerAngles(start.lightRotation);

    const Screens screens = BuildScreens(world, start.title);

    // Inactive while it is put together, so the start component meets a complete view.
    GameObject* game = world.CreateObject("Game");
    game->SetActive(false);
    game->AddComponent<GameStartBehaviour>();
    auto* view = game->AddComponent<GameView>();
    view->menuHud = screens.menu;
    view->gameHud = screens.game;
    view->unitsHolderHud = screens.unitsHolder;
    view->endGameHud = screens.endGame;
    view->cameraFollower = follower;
    // The pools keep their waiting copies under their own objects in the start scene, so that a
    // copy given back outlives the level it was used in.
    view->cagesPool = Pool(world, *game, PoolTemplates::Cage(), LevelView::kUnitCount);
    view->sparksEffectPool = Pool(world, *game, PoolTemplates::Sparks(), 4);
    view->stepsEffectPool = Pool(world, *game, PoolTemplates::Steps(), 8);
    // The rim that picks the player's unit out of the others.
    auto outline = Material::Create("Outline");
    outline->name = "PlayerOutline";
    outline->SetColor("_OutlineColor", Color(1.0f, 0.78f, 0.0f, 1.0f));
    outline->SetFloat("_OutlineWidth", 0.06f);
    view->outlineMaterials.push_back(outline);
    // A faint see-through silhouette, so the player finds its unit behind a wall.
    auto silhouette = Material::Create("Unlit", Color(1.0f, 0.82f, 0.1f, 0.35f));
    silhouette->name = "PlayerSilhouette";
    silhouette->blend = BlendMode::Alpha;
    silhouette->renderQueue = RenderQueue::Transparent + 50;
    silhouette->depthTest = false;
    silhouette->depthWrite = false;
    view->outlineMaterials.push_back(silhouette);
    game->SetActive(true);
    return game;
}

}  // namespace hideout::alt
