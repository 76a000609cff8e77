#include "game/alternative/level/start_scene_builder.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "game/alternative/level/game_view.h"
#include "game/alternative/level/scene_data.h"
#include "game/alternative/states/game_start_behaviour.h"
#include "game/alternative/ui/game_hud.h"
#include "game/alternative/ui/menu_hud.h"
#include "game/alternative/ui/screens_builder.h"

namespace hideout::alt {

GameObject* StartSceneBuilder::Build(World& world, const StartSceneData& start) {
    GameObject* cameraObject = world.CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->GetTransform().SetPosition(start.cameraPosition);
    cameraObject->GetTransform().SetEulerAngles(start.cameraRotation);
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->farClipPlane = 300.0f;
    camera->backgroundColor = start.background;
    cameraObject->AddComponent<AudioListener>();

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
    view->camera = camera;
    view->cameraDefaultPosition = start.cameraPosition;
    view->cameraDefaultRotation = cameraObject->GetTransform().Rotation();
    view->zoomDuration = start.zoomDuration;
    // The rim that picks the player's unit out of the others.
    auto outline = Material::Create("Outline");
    outline->name = "PlayerOutline";
    outline->SetColor("_OutlineColor", Color(1.0f, 0.78f, 0.0f, 1.0f));
    outline->SetFloat("_OutlineWidth", 0.06f);
    view->outlineMaterials.push_back(outline);
    game->SetActive(true);
    return game;
}

}  // namespace hideout::alt
