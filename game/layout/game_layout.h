#pragma once
// The game scene, built in code: what a level designer would otherwise lay out in an editor.
//   Systems       the profile's persistence, analytics, remote configuration, ads
//   Main Camera   Camera + CameraFollowPlayer, with the audio listener object
//   Light         the directional light
//   Scenery       blocks beside the track that leapfrog ahead as levels advance
//   Audio         GameSounds: the music loop, jingles and pickup sounds through the mixer's groups
//   Boosters      the Invisibility, SpeedBooster and IgnoreWall singletons with their durations
//   Characters    the CharacterManager with every skin's template
//   GameFlow      the game controller with the level templates from content/levels
//   Screens       the canvas and the views (see AttachScreens)
#include "engine/core/world.h"

namespace hideout {

class Camera;
class CharacterManager;
class GameFlow;

// Durations of the boosters [s]. The pass-through-walls one is ours to choose (docs/decisions.md).
struct BoosterDurations {
    float invisibility = 5.0f;
    float speed = 15.0f;
    float speedBoostValue = 1.5f;
    float ignoreWall = 8.0f;
};

struct GameSceneRefs {
    GameFlow* flow = nullptr;
    Camera* camera = nullptr;
    CharacterManager* roster = nullptr;
};

// Screens: BuildScreens makes the canvas and every view; the layout hands the views to the game
// controller, adds the input blocker and answers the screens' hooks (start screen buttons, debug
// level jump) with the controller's operations. A scene built without screens (withScreens off:
// headless tools, the flow tests) has none, and the controller builds the first level at once.

struct GameLayoutOptions {
    bool withScreens = true;  // tests may build the scene without its UI
    BoosterDurations boosters;
};

// Builds the game scene into the world's active scene and returns its main parts.
GameSceneRefs BuildGameScene(World& world, const GameLayoutOptions& options = {});

}  // namespace hideout
