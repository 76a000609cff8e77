#include "game/layout/game_layout.h"

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/boosters/ignore_wall.h"
#include "game/boosters/invisibility.h"
#include "game/boosters/speed_booster.h"
#include "game/characters/camera_follow_player.h"
#include "game/characters/character_templates.h"
#include "game/characters/coin_controller.h"
#include "game/characters/hider.h"
#include "game/characters/seeker.h"
#include "game/common/game_layers.h"
#include "game/flow/character_manager.h"
#include "game/flow/game_flow.h"
#include "game/flow/level_template_loader.h"
#include "game/layout/game_sounds.h"
#include "game/layout/linked_object_cleanup.h"
#include "game/monetization/ad_manager.h"
#include "game/monetization/remote_config_control.h"
#include "game/monetization/tracker_controller.h"
#include "game/profile/profile_persistence.h"
#include "game/screens/loading_view.h"
#include "game/screens/lose_view.h"
#include "game/screens/play_view.h"
#include "game/screens/rate_view.h"
#include "game/screens/screens_layout.h"
#include "game/screens/shop_view.h"
#include "game/screens/start_view.h"
#include "game/screens/tutorial_view.h"
#include "game/screens/win_view.h"
#include "game/vision/radar_controller.h"
#include "game/vision/radar_visualizer.h"
#include "game/vision/vision_setup.h"

namespace hideout {

namespace {

GameObject* Block(World& world, Transform* parent, const char* name, vec3 position, vec3 size, Color colour) {
    GameObject* o = world.CreateObject(name, parent);
    o->GetTransform().SetLocalPosition(position);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = Primitives::Box(size);
    r->SetSharedMaterial(Material::Create("Standard", colour));
    return o;
}

// Scenery beside the track: ground and a row of blocks on both sides, 120 units long, so that
// two blocks cover the levels around the current one.
GameObject* SceneryBlock(World& world, Transform* parent, int index) {
    GameObject* block = world.CreateObject(Str("Scenery ", index), parent);
    block->GetTransform().SetPosition(vec3(0.0f, 0.0f, 40.0f + 120.0f * float(index)));
    const Color ground(0.74f, 0.86f, 0.93f, 1.0f), stone(0.93f, 0.9f, 0.84f, 1.0f);
    Block(world, &block->GetTransform(), "Ground", vec3(0.0f, -0.6f, 0.0f), vec3(80.0f, 0.5f, 120.0f), ground);
    for (int i = 0; i < 6; ++i) {
        const float z = -50.0f + 20.0f * float(i);
        const float h = 1.5f + float((i * 7 + index * 3) % 4);
        Block(world, &block->GetTransform(), "Left", vec3(-18.0f, h * 0.5f - 0.35f, z), vec3(4.0f, h, 4.0f), stone);
        Block(world, &block->GetTransform(), "Right", vec3(18.0f, h * 0.5f - 0.35f, z + 10.0f), vec3(4.0f, h, 4.0f),
              stone);
    }
    return block;
}

// Coins stand upright and spin about the vertical so the camera sees the face turn. The builder
// stands the disc up by turning the spinning "Pivot" itself, which tilts the spin axis onto the
// disc's own axis (it would turn in its plane and look still), so the disc moves to an upright
// child and the pivot stays level.
void UprightCoinDiscs(World& world, GameObject& level) {
    for (CoinController* coin : level.GetComponentsInChildren<CoinController>(true)) {
        Transform* pivot = coin->pivot;
        MeshRenderer* look = pivot ? pivot->GetGameObject()->GetComponent<MeshRenderer>() : nullptr;
        if (!look) continue;
        GameObject* disc = world.CreateObject("Disc", pivot);
        disc->SetLayer(pivot->GetGameObject()->Layer());
        disc->GetTransform().SetLocalRotation(pivot->LocalRotation());
        auto* r = disc->AddComponent<MeshRenderer>();
        r->mesh = look->mesh;
        r->SetSharedMaterial(look->SharedMaterial());
        world.Destroy(look);
        pivot->SetLocalRotation(quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

// The character templates of every skin. Filled from the characters' template builders.
// The shipped skins; every seeker also gets its vision fan, which lives at the scene root and is
// removed with the seeker.
void AddCharacterTemplates(CharacterManager& roster, GameSounds* sounds) {
    Ref<GameSounds> soundsRef(sounds);
    for (Template t : MakeHiderTemplates()) {
        t.build = [inner = t.build, soundsRef](World& world, const nlohmann::json& data) -> GameObject* {
            GameObject* root = inner(world, data);
            if (GameSounds* s = soundsRef.Get(); s && root) s->DressHider(*root);
            return root;
        };
        roster.hiderTemplates.push_back(std::move(t));
    }
    for (Template t : MakeSeekerTemplates()) {
        t.build = [inner = t.build](World& world, const nlohmann::json& data) -> GameObject* {
            GameObject* root = inner(world, data);
            if (root)
                if (RadarController* fan = AttachSeekerVision(world, *root))
                    root->AddComponent<LinkedObjectCleanup>()->linked = fan->GetGameObject();
            return root;
        };
        roster.seekerTemplates.push_back(std::move(t));
    }
}

// The screens' builder makes the canvas and the views; the flow gets the views and answers the
// start screen's buttons and the debug panel through the builder's hooks.
void AttachScreens(World& world, const GameSceneRefs& scene) {
    ScreensOptions options;
    options.cameraGameplay = scene.camera;
    ScreenSet screens = BuildScreens(world, options);
    GameFlow& flow = *scene.flow;
    flow.loadingView = screens.loading;
    flow.startView = screens.start;
    flow.playView = screens.play;
    flow.winView = screens.win;
    flow.loseView = screens.lose;
    flow.rateView = screens.rate;
    flow.tutorialView = screens.tutorial;
    flow.shopView = screens.shop;
    if (screens.canvas) {
        // Full-screen input blocker for the pause before the win screen; drawn last, invisible.
        RectTransform* blocker = CreateUiObject(world, "Blocker", screens.canvas);
        blocker->StretchToParent();
        auto* image = blocker->GetGameObject()->AddComponent<Image>();
        image->color = Color(0.0f, 0.0f, 0.0f, 0.0f);
        image->raycastTarget = true;
        blocker->GetGameObject()->SetActive(false);
        flow.blocker = blocker->GetGameObject();
    }
    if (screens.hooks) {
        Ref<GameFlow> self(&flow);
        screens.hooks->OnPlayModeHide = [self] {
            if (self) self->OnPlayModeHide();
        };
        screens.hooks->OnPlayModeSeek = [self] {
            if (self) self->OnPlayModeSeek();
        };
        screens.hooks->OnPlayWithBooster = [self](int type) {
            if (self) self->OnPlayWithBooster(type);
        };
        screens.hooks->ReloadLevel = [self] {
            if (!self) return;
            self->OnGameEnd();
            self->ClearLevel();
            self->LoadLevel();
        };
    }
}

}  // namespace

GameSceneRefs BuildGameScene(World& world, const GameLayoutOptions& options) {
    DefineGameLayers(world);
    DefineGameCollisionMatrix(world);
    GameSceneRefs refs;

    // Systems first: the profile is loaded by whichever of these is created first.
    GameObject* systems = world.CreateObject("Systems");
    systems->AddComponent<ProfilePersistence>();
    systems->AddComponent<Analytics::TrackerController>();
    world.CreateObject("AdManager")->AddComponent<AdManager>();
    world.CreateObject("RemoteConfigControl")->AddComponent<RemoteConfigControl>();

    GameObject* cameraObject = world.CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 40.0f;
    camera->farClipPlane = 300.0f;
    // "Invisible" holds the hider parts that a user playing the seeker must not see.
    camera->cullingMask = kAllLayers & ~(1u << GameLayer::Invisible);
    GameObject* listener = world.CreateObject("AudioListener");
    auto* follow = cameraObject->AddComponent<CameraFollowPlayer>();
    follow->audioListenerTransform = listener;
    follow->SetEnabled(false);
    refs.camera = camera;

    GameObject* light = world.CreateObject("Light");
    light->AddComponent<Light>();
    light->GetTransform().SetEulerAngles(vec3(50.0f, -30.0f, 0.0f));

    // A wide plane under the whole track: the flow recolours its material for every level.
    auto background = Material::Create("Unlit", Color(0.8f, 0.9f, 1.0f, 1.0f));
    GameObject* backdrop = world.CreateObject("Background");
    backdrop->GetTransform().SetPosition(vec3(0.0f, -1.5f, 400.0f));
    auto* backdropRenderer = backdrop->AddComponent<MeshRenderer>();
    backdropRenderer->mesh = Primitives::Plane(vec2(1200.0f, 1200.0f));
    backdropRenderer->SetSharedMaterial(background);

    GameObject* scenery = world.CreateObject("Scenery");
    std::vector<Ref<GameObject>> blocks;
    for (int i = 0; i < 2; ++i) blocks.push_back(SceneryBlock(world, &scenery->GetTransform(), i));

    AudioMixer& mixer = AudioSystem::Get(world).Mixer();
    GameSounds* sounds = GameSounds::Create(world, *world.CreateObject("Audio"));

    GameObject* boosters = world.CreateObject("Boosters");
    auto* invisibility = boosters->AddComponent<Invisibility>();
    invisibility->duration = options.boosters.invisibility;
    auto* speed = boosters->AddComponent<SpeedBooster>();
    speed->duration = options.boosters.speed;
    speed->boostValue = options.boosters.speedBoostValue;
    auto* ignoreWall = boosters->AddComponent<IgnoreWall>();
    ignoreWall->duration = options.boosters.ignoreWall;

    GameObject* characters = world.CreateObject("Characters");
    auto* roster = characters->AddComponent<CharacterManager>();
    AddCharacterTemplates(*roster, sounds);

    GameObject* flowObject = world.CreateObject("GameFlow");
    auto* flow = flowObject->AddComponent<GameFlow>();
    Ref<GameSounds> soundsRef(sounds);
    for (auto& level : LevelTemplateLoader::LoadCatalogue(world.ContentPath("levels"))) {
        Template t = LevelTemplateLoader::MakeTemplate(level);
        t.build = [inner = t.build, soundsRef](World& w, const nlohmann::json& data) -> GameObject* {
            GameObject* root = inner(w, data);
            if (!root) return root;
            UprightCoinDiscs(w, *root);
            if (GameSounds* s = soundsRef.Get()) s->DressLevel(*root);
            return root;
        };
        flow->levelTemplates.push_back(std::move(t));
    }
    flow->audioMixer = &mixer;
    flow->camera.camera = camera;
    flow->audioSourceWin = sounds->win;
    flow->audioSourceLose = sounds->lose;
    flow->envBlocks = blocks;
    flow->materialBackground = background;
    // The rim that picks the player's hider out of its look-alikes. A saturated amber reads on the
    // pale blue and the cream floors alike (a light yellow or white fades into the cream ones), and
    // 6 cm, a few pixels at play distance, shows on a phone without swallowing the figure.
    auto outline = Material::Create("Outline");
    outline->name = "PlayerOutline";
    outline->SetColor("_OutlineColor", Color(1.0f, 0.78f, 0.0f, 1.0f));
    outline->SetFloat("_OutlineWidth", 0.06f);
    flow->materialOutline = outline;
    // The seeker's drawn vision cone, hidden until a seeker starts.
    flow->radarForward = CreateRadarVisualizer(world);
    refs.flow = flow;
    refs.roster = roster;

    if (options.withScreens) AttachScreens(world, refs);
    return refs;
}

}  // namespace hideout
