#include "game/flow/game_flow.h"
#include "game/flow/flow_trace.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/tween_manager.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation_system.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/services/services.h"
#include "engine/ui/joystick.h"
#include "game/characters/camera_follow_player.h"
#include "game/characters/coin_controller.h"
#include "game/characters/hider.h"
#include "game/characters/hider_ai_controller.h"
#include "game/characters/hider_player_controller.h"
#include "game/characters/seeker.h"
#include "game/characters/seeker_ai_controller.h"
#include "game/characters/seeker_player_controller.h"
#include "game/flow/character_manager.h"
#include "game/flow/character_points.h"
#include "game/flow/flow_links.h"
#include "game/flow/level_asset.h"
#include "game/flow/level_controller.h"
#include "game/monetization/ad_manager.h"
#include "game/monetization/app_event_tracker.h"
#include "game/monetization/remote_config_control.h"
#include "game/monetization/tracker.h"
#include "game/profile/game_prefs.h"
#include "game/profile/user_data.h"
#include "game/screens/loading_view.h"
#include "game/screens/lose_view.h"
#include "game/screens/play_view.h"
#include "game/screens/rate_view.h"
#include "game/screens/shop_view.h"
#include "game/screens/start_view.h"
#include "game/screens/tutorial_view.h"
#include "game/screens/win_view.h"
#include "game/vision/radar_visualizer.h"

namespace hideout {

namespace {

constexpr float kMixerOn = 0.0f;     // [dB]
constexpr float kMixerOff = -80.0f;  // [dB]

quat Pitch(float degrees) { return glm::angleAxis(glm::radians(degrees), kRight); }

UserData& Profile() {
    if (!UserData::current) UserData::Load(false);
    return *UserData::current;
}

template <class T>
void SetShown(const Ref<T>& component, bool shown) {
    if (T* c = component.Get()) c->GetGameObject()->SetActive(shown);
}

}  // namespace

// --- Start-up ----------------------------------------------------------------------------------

void GameFlow::Start() {
    World& world = GetWorld();
    world.time.targetFrameRate = 60;
    UserData::Load(false);
    if (UserData::current) {
        savedCoin_ = UserData::current->coin;
        savedHiderId_ = UserData::current->currentHiderId;
        savedSeekerId_ = UserData::current->currentSeekerId;
    }
    characterManager = CharacterManager::Instance();
    SetVolumes();

    Ref<GameFlow> self(this);
    coinToken_ = flow_links::Attach(CoinController::CoinCollectedEvent, this,
                                    [self](Character* character, CoinController* coin) {
                                        if (self) self->OnCoinCollected(character, coin);
                                    });

    if (LoseView* lose = loseView.Get()) {
        lose->OnReplay = [self] {
            if (self) self->OnReplay();
        };
        lose->OnSkip = [self] {
            if (self) self->OnSkip();
        };
        auto replayWith = [self](BoosterKind kind) {
            return [self, kind] {
                if (!self) return;
                self->boosters.Grant(kind);
                self->OnReplayLevelWithBooster();
            };
        };
        lose->OnSpeedUp = replayWith(BoosterKind::SpeedUp);
        lose->OnInvisible = replayWith(BoosterKind::Invisible);
        lose->OnIgnoreWall = replayWith(BoosterKind::IgnoreWall);
        // The plain next button (level 1 lost again after a replay) goes on as the win screen's
        // next does; without a continuation it closed the screen and left the player on none.
        lose->OnNext = [self] {
            if (self) self->OnNext();
        };
    }
    if (WinView* win = winView.Get()) {
        win->OnReplay = [self] {
            if (self) self->OnReplay();
        };
        win->OnNext = [self] {
            if (self) self->OnNext();
        };
    }

    if (Analytics::Tracker::IsReady()) {
        OnAnalyticsReady();
    } else {
        analyticsToken_ = Analytics::Tracker::AddAnalyticsReady([self] {
            if (self) self->OnAnalyticsReady();
        });
    }

    if (LoadingView* loading = loadingView.Get()) {
        loading->Open();
        loading->OnClose = [self] {
            if (self) self->LoadLevel();
        };
    } else {
        // A layout without a loading screen (headless tools) builds the first level at once.
        LoadLevel();
    }

    if (ShopView* shop = shopView.Get()) {
        shop->OnHiderIdChange = [self] {
            if (self) self->ReplaceAllHidersWithSelectedSkin();
        };
        shop->OnSeekerIdChange = [self] {
            if (self) self->ReplaceSeekerWithSelectedSkin();
        };
    }
}

void GameFlow::SetVolumes() {
    Preferences& prefs = GamePrefs::Get(GetWorld());
    SetMixer("MusicVolume", prefs.GetInt("music", 1) == 1 ? kMixerOn : kMixerOff);
    SetMixer("EffectVolume", prefs.GetInt("sound", 1) == 1 ? kMixerOn : kMixerOff);
}

void GameFlow::SetMixer(const char* parameter, float db) {
    if (audioMixer) audioMixer->SetFloat(parameter, db);
}

void GameFlow::OnAnalyticsReady() {
    analyticsToken_ = 0;
    if (RemoteConfigControl* remote = RemoteConfigControl::Instance()) remote->InitializeRemoteConfig();
    AppEventTracker::SetUserPropertyLevel(ProfileLevel());
}

void GameFlow::SetupAdManagerForIOS() {
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    Ref<GameFlow> self(this);
    ads->AudioPauseAction = [self] {
        if (!self) return;
        self->SetMixer("EffectVolume", kMixerOff);
        self->SetMixer("MusicVolume", kMixerOff);
    };
    ads->AudioResumeAction = [self] {
        if (!self) return;
        self->SetMixer("EffectVolume", kMixerOn);
        self->SetMixer("MusicVolume", kMixerOn);
    };
}

void GameFlow::OnDestroy() {
    flow_links::Detach(CoinController::CoinCollectedEvent, this, coinToken_);
    if (analyticsToken_) Analytics::Tracker::RemoveAnalyticsReady(analyticsToken_);
    coinToken_ = analyticsToken_ = 0;
    if (currentNavigationData.Valid()) currentNavigationData.Remove();
}

Seeker* GameFlow::StartSeeking() {
    CharacterManager* roster = characterManager.Get();
    Seeker* seeker = roster ? roster->seeker.Get() : nullptr;
    isCountdownPlayingTime = true;
    Trace::Emit("countdown_end");
    if (seeker) seeker->StartGame();
    return seeker;
}

void GameFlow::ShowRadar(Seeker* seeker) {
    if (RadarVisualizer* radar = radarForward.Get()) {
        if (seeker) radar->SetTarget(&seeker->GetTransform());
        radar->GetGameObject()->SetActive(true);
    }
}

void GameFlow::HideRadar() {
    if (RadarVisualizer* radar = radarForward.Get()) radar->GetGameObject()->SetActive(false);
}

int GameFlow::ProfileLevel() const { return Profile().level; }

void GameFlow::SaveProfile(const char* why) {
    if (!UserData::isLoaded || !UserData::current) return;
    if (UserData::Save())
        Trace::Emit("profile_saved", {{"why", why}});
    else
        Log::Warning(Str("GameFlow: the profile could not be saved after ", why));
    const UserData& p = *UserData::current;
    savedCoin_ = p.coin;
    savedHiderId_ = p.currentHiderId;
    savedSeekerId_ = p.currentSeekerId;
}

void GameFlow::SaveChangesOutsidePlay() {
    // Between level plays (or once the outcome is decided) the shop and the win screen change
    // coins and skins; those are saved as soon as they happen. Coins earned during a play are
    // saved with its outcome.
    if (isPlaying && !gameEnd) return;
    if (!UserData::isLoaded || !UserData::current) return;
    const UserData& p = *UserData::current;
    if (p.coin != savedCoin_ || p.currentHiderId != savedHiderId_ || p.currentSeekerId != savedSeekerId_)
        SaveProfile("a coin or skin change");
}

std::string GameFlow::FormatTime(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
    const int whole = int(std::ceil(seconds - 1e-4f));
    if (whole < 60) return Str(whole, "s");
    const int s = whole % 60;
    return Str(whole / 60, ":", s < 10 ? "0" : "", s);
}

// --- Every frame -------------------------------------------------------------------------------

void GameFlow::Update() {
    World& world = GetWorld();
    SaveChangesOutsidePlay();
    if (isPlaying && !gameEnd && isCountdownPlayingTime) {
        time -= world.time.deltaTime;
        if (time < 0.0f) {
            isPlaying = false;
            if (PlayView* play = playView.Get()) play->SetTime(0.0f);
            OnTimeOut();
        } else if (PlayView* play = playView.Get()) {
            play->SetTime(time);
        }
    }
    // Developer key: dress hider 0 in one of the first five skins.
    if (world.input.GetKeyDown(Key::Space)) {
        CharacterManager* roster = characterManager.Get();
        if (roster && !roster->hiders.empty() && !roster->hiderTemplates.empty()) {
            const int pick = world.random.Range(0, 5);
            if (size_t(pick) < roster->hiderTemplates.size())
                roster->ReplaceHider(0, roster->hiderTemplates[size_t(pick)]);
            else
                Log::Warning(Str("GameFlow: the roster has no hider template ", pick, " for the developer key"));
        }
    }
}

// --- Level play --------------------------------------------------------------------------------

void GameFlow::OnGameStart() {
    // A booster replay starts its play a second after the level loads, and the start screen's
    // buttons can start one in that second too: a second start would set the characters up again
    // over the running play (two countdowns, a seeker chasing where nobody is).
    if (isPlaying && !gameEnd) {
        Log::Warning(Str("GameFlow: a level play is already running on level ", ProfileLevel(),
                         "; the second start is ignored"));
        return;
    }
    gameEnd = false;
    isPlaying = true;
    if (Trace::Enabled()) {
        // Before StartCharacterDelay uses up the granted boosters.
        Trace::Emit("play_started",
                    {{"level", ProfileLevel()}, {"mode", GameModeText(mode)}, {"boosters", boosters.Names()}});
    }
    StartLevelSequence(StartCharacterDelay(0.5f));
    if (StartView* start = startView.Get()) start->Close();
    CharacterManager* roster = characterManager.Get();
    Seeker* seeker = roster ? roster->seeker.Get() : nullptr;
    PlayView* play = playView.Get();
    if (play) play->seeker = seeker;

    LevelController* level = levelInstance.Get();
    duration = level ? level->duration : duration;
    time = duration + 0.25f;
    if (play) play->OnGameStart(mode, duration);

    const quat R = Pitch(cameraPlayAngle);
    const vec3 f = R * kForward;
    const vec3 o = -f * cameraPlayDistance;
    Camera* camera = gameCamera.Get();
    CameraFollowPlayer* follow = camera ? camera->GetGameObject()->GetComponent<CameraFollowPlayer>() : nullptr;
    Ref<GameFlow> self(this);

    if (mode == GameMode::Hide) {
        if (play) play->SetMinCaught(kHiderCount);
        Hider* player = roster && !roster->hiders.empty() ? roster->hiders[0].Get() : nullptr;
        if (follow && player) follow->SetTarget(&player->GetTransform(), o);
        if (camera && player) {
            Ref<CameraFollowPlayer> followRef(follow);
            TweenManager& tweens = TweenManager::Of(GetWorld());
            tweens.Move(camera->GetTransform(), player->GetTransform().Position() + o, 0.75f).SetEase(Ease::OutQuad);
            tweens.Rotate(camera->GetTransform(), R, 0.75f).OnComplete([followRef] {
                if (followRef) followRef->SetEnabled(true);
            });
        }
        StartLevelSequence(Countdown([self] {
            if (!self) return;
            self->ShowRadar(self->StartSeeking());
        }));
        if (TutorialView* tutorial = tutorialView.Get()) tutorial->Open();
    } else {
        Log::Info(Str("minCaughtHiderCount------- : ", minCaughtHiderCount));
        if (play) play->SetMinCaught(minCaughtHiderCount);
        if (follow && seeker) follow->SetTarget(&seeker->GetTransform(), o);
        if (camera && seeker) {
            TweenManager& tweens = TweenManager::Of(GetWorld());
            tweens.Move(camera->GetTransform(), seeker->GetTransform().Position() - f * cameraStartDistanceSeek, 2.0f)
                .SetEase(Ease::OutQuad);
            tweens.Rotate(camera->GetTransform(), R, 2.0f);
        }
        StartLevelSequence(Countdown([self] {
            if (!self) return;
            Seeker* s = self->StartSeeking();
            CharacterManager* r = self->characterManager.Get();
            if (r)
                for (auto& h : r->hiders)
                    if (Hider* hider = h.Get()) hider->SetVisibleToSeeker(false);
            Camera* cam = self->gameCamera.Get();
            CameraFollowPlayer* fol = cam ? cam->GetGameObject()->GetComponent<CameraFollowPlayer>() : nullptr;
            if (cam && s) {
                Ref<CameraFollowPlayer> followRef(fol);
                Ref<Seeker> seekerRef(s);
                const vec3 offset = fol ? fol->offset : vec3(0.0f);
                TweenManager::Of(self->GetWorld())
                    .Move(cam->GetTransform(), s->GetTransform().Position() + offset, 0.75f)
                    .OnComplete([self, followRef, seekerRef] {
                        if (followRef) followRef->SetEnabled(true);
                        if (self) self->ShowRadar(seekerRef.Get());
                    });
            }
            self->boosters.Use(BoosterKind::IgnoreWall, s);
            self->boosters.Use(BoosterKind::SpeedUp, s);
            if (TutorialView* tutorial = self->tutorialView.Get()) tutorial->Open();
        }));
    }
}

Sequence GameFlow::Countdown(std::function<void()> onCompleted) {
    if (PlayView* play = playView.Get()) {
        play->OnStartCountdown();
        play->SetCountdownTime(3, false);
    }
    co_await Wait(1.0);
    if (PlayView* play = playView.Get()) play->SetCountdownTime(2, true);
    co_await Wait(2.0);
    if (PlayView* play = playView.Get()) play->SetCountdownTime(1, true);
    co_await Wait(2.0);
    if (PlayView* play = playView.Get()) play->SetCountdownTime(0, true);
    co_await Wait(0.4);
    if (PlayView* play = playView.Get()) play->OnFinishCountdown();
    if (onCompleted) onCompleted();
}

Sequence GameFlow::StartCharacterDelay(float delay) {
    co_await Wait(delay);
    CharacterManager* roster = characterManager.Get();
    if (!roster) co_return;
    Ref<GameFlow> self(this);
    auto subscribe = [this, self](Hider* hider) {
        flow_links::Attach(hider->OnGetCaught, this, [self](Hider* h) {
            if (self) self->OnHiderGetCaught(h);
        });
        flow_links::Attach(hider->OnGetReleased, this, [self](Hider* subject, Hider* h) {
            if (self) self->OnHiderGetReleased(subject, h);
        });
    };
    PlayView* play = playView.Get();
    Seeker* seeker = roster->seeker.Get();

    if (mode == GameMode::Seek) {
        for (auto& ref : roster->hiders) {
            Hider* hider = ref.Get();
            if (!hider) continue;
            subscribe(hider);
            GameObject* o = hider->GetGameObject();
            auto* agent = o->AddComponent<NavMeshAgent>();
            o->AddComponent<HiderAIController>()->SetUp(hider, agent);
            hider->canRescueOthers = false;
            hider->StartGame();
            hider->SetLayerAsAI();
        }
        if (seeker) {
            GameObject* o = seeker->GetGameObject();
            auto* mover = o->AddComponent<CharacterController>();
            auto* controller = o->AddComponent<SeekerPlayerController>();
            if (play) controller->joystick = play->joystick;
            controller->SetUp(seeker, mover);
            seeker->isPlayer = true;
            seeker->SetLayerAsPlayer();
        }
        co_return;
    }

    if (seeker) {
        GameObject* o = seeker->GetGameObject();
        auto* agent = o->AddComponent<NavMeshAgent>();
        o->AddComponent<SeekerAIController>()->SetUp(seeker, agent);
        seeker->SetLayerAsAI();
        // The level's own hearing for the computer seeker (docs/levels.md).
        if (const LevelController* level = levelInstance.Get())
            if (level->Data().seekerHearing > 0.0f) seeker->hearDistance = level->Data().seekerHearing;
    }
    for (size_t i = 0; i < roster->hiders.size(); ++i) {
        Hider* hider = roster->hiders[i].Get();
        if (!hider) continue;
        subscribe(hider);
        GameObject* o = hider->GetGameObject();
        if (i != 0) {
            auto* agent = o->AddComponent<NavMeshAgent>();
            o->AddComponent<HiderAIController>()->SetUp(hider, agent);
            hider->SetLayerAsAI();
        } else {
            auto* mover = o->AddComponent<CharacterController>();
            auto* controller = o->AddComponent<HiderPlayerController>();
            if (play) controller->joystick = play->joystick;
            controller->SetUp(hider, mover);
            hider->isPlayer = true;
            hider->SetLayerAsPlayer();
            boosters.Use(BoosterKind::SpeedUp, hider);
            boosters.Use(BoosterKind::IgnoreWall, hider);
            boosters.Use(BoosterKind::Invisible, hider);
            if (!hider->seekerInvisibleObjects.empty() && materialOutline)
                if (GameObject* first = flow_links::Ptr(hider->seekerInvisibleObjects[0]))
                    if (auto* renderer = first->GetComponent<Renderer>()) {
                        auto materials = renderer->sharedMaterials;
                        materials.push_back(materialOutline);
                        renderer->sharedMaterials = std::move(materials);
                    }
        }
        hider->canRescueOthers = true;
        hider->StartGame();
    }
}

Sequence GameFlow::GameStart() {
    co_await Wait(1.0);
    OnGameStart();
}

void GameFlow::OnTimeOut() {
    if (gameEnd) return;
    gameEnd = true;
    CharacterManager* roster = characterManager.Get();
    Seeker* seeker = roster ? roster->seeker.Get() : nullptr;
    PlayView* play = playView.Get();
    const int level = ProfileLevel();
    const char* result = "win";
    // The hiders' side wins: a hide-mode win, or a seek-mode loss.
    auto hidersWin = [&] {
        if (roster)
            for (auto& ref : roster->hiders)
                if (Hider* h = ref.Get()) {
                    h->StopGame();
                    if (h->state != Hider::State::Caught) h->ToWinState();
                }
        if (play) play->OnGameEnd();
        if (seeker) {
            seeker->StopGame();
            seeker->ToLoseState();
        }
    };
    if (mode == GameMode::Hide) {
        if (AudioSource* a = audioSourceWin.Get()) a->Play();
        StartLevelSequence(OpenWinViewDelay(3.0f));
        hidersWin();
    } else if (caughtHiderCount >= minCaughtHiderCount) {
        if (seeker) {
            seeker->StopGame();
            seeker->ToWinState();
        }
        if (roster)
            for (auto& ref : roster->hiders)
                if (Hider* h = ref.Get()) {
                    if (h->state != Hider::State::Caught) h->ToIdleState();
                    h->StopGame();
                }
        if (play) play->OnGameEnd();
        if (AudioSource* a = audioSourceWin.Get()) a->Play();
        StartLevelSequence(OpenWinViewDelay(3.0f));
    } else {
        result = "lose";
        if (AudioSource* a = audioSourceLose.Get()) a->Play();
        if (LoseView* lose = loseView.Get()) {
            lose->SetMode(GameMode::Seek, loseThisLevelTimeCount >= 1 && level == 1);
            lose->Open();
        }
        hidersWin();
    }
    flow_trace::Outcome(*this, result);
    Log::Info(Str("GameFlow: time out on level ", level, " (", GameModeText(mode), "): ", result, ", ",
                  caughtHiderCount, " caught of ", minCaughtHiderCount, " needed, ", FormatTime(duration), " played"));
    if (Profile().dayActive == 1) AppEventTracker::PushLevelDay0Event(level, result, GameModeText(mode));
    AppEventTracker::PushLevelEvent(level, false, isReplay);
    SaveProfile("a time-out");
}

void GameFlow::OnGameEnd() {
    isPlaying = false;
    if (Camera* camera = gameCamera.Get())
        if (auto* follow = camera->GetGameObject()->GetComponent<CameraFollowPlayer>()) follow->SetEnabled(false);
}

}  // namespace hideout

namespace hideout {

// --- Shop changes ------------------------------------------------------------------------------

namespace {
// The template of the profile's selected hider or seeker skin, else the default skin's (logged).
const Template* SelectedSkinTemplate(CharacterManager& roster, bool seeker) {
    const std::string& id = seeker ? Profile().currentSeekerId : Profile().currentHiderId;
    const char* kind = seeker ? "seeker" : "hider";
    const Template* t = seeker ? roster.GetSeekerTemplate(id) : roster.GetHiderTemplate(id);
    if (!t)
        t = seeker ? roster.GetSeekerTemplate(UserData::kDefaultSeekerId)
                   : roster.GetHiderTemplate(UserData::kDefaultHiderId);
    if (!t)
        Log::Warning(Str("GameFlow: no ", kind, " template for the selected skin '", id, "'"));
    else if (roster.SkinId(*t) != id)
        Log::Warning(
            Str("GameFlow: no ", kind, " template has the skin id '", id, "'; using '", roster.SkinId(*t), "'"));
    return t;
}
}  // namespace

void GameFlow::ReplaceAllHidersWithSelectedSkin() {
    CharacterManager* roster = characterManager.Get();
    if (!roster) return;
    if (const Template* t = SelectedSkinTemplate(*roster, false))
        for (int i = 0; i < kHiderCount && size_t(i) < roster->hiders.size(); ++i) roster->ReplaceHider(i, *t);
    SaveProfile("a hider skin change");
}

void GameFlow::ReplaceSeekerWithSelectedSkin() {
    CharacterManager* roster = characterManager.Get();
    if (!roster) return;
    if (const Template* t = SelectedSkinTemplate(*roster, true)) roster->ReplaceSeeker(*t);
    SaveProfile("a seeker skin change");
}

}  // namespace hideout
