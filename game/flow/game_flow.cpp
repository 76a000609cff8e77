/*
 * Drives a level play from the first load to its outcome and on to the next play. Starting a play
 * launches two sequences side by side: the character set-up after half a second, and the
 * countdown, whose end starts the clock and the seeker. Update then advances the play until its
 * time runs out, while hider and coin events arrive through callbacks. After the outcome, the
 * continuations call back into the host methods at the end to leave, reload and start again.
 * Handlers given to screens, events and the countdown hold a Ref to the flow and test it, as they
 * may fire after it is gone.
 */
#include "game/flow/game_flow.h"
#include "game/flow/flow_trace.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/render/renderer.h"
#include "game/characters/coin_controller.h"
#include "game/characters/hider.h"
#include "game/characters/hider_ai_controller.h"
#include "game/characters/hider_player_controller.h"
#include "game/characters/seeker.h"
#include "game/characters/seeker_ai_controller.h"
#include "game/characters/seeker_player_controller.h"
#include "game/flow/character_manager.h"
#include "game/flow/level_controller.h"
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

// In amplitude, 0 dB leaves the sound as it is, and -80 dB scales it by 10^(-80/20) = 0.0001,
// practically silence.
constexpr float kMixerOn = 0.0f;     // [dB]
constexpr float kMixerOff = -80.0f;  // [dB]

}  // namespace

// --- Start-up ----------------------------------------------------------------------------------

GameFlow::GameFlow() : continuations_(*this, *this) {}

void GameFlow::Start() {
    World& world = GetWorld();
    world.time.targetFrameRate = 60;
    UserData::Load(false);
    if (UserData::current) {
        // The starting point for SaveChangesOutsidePlay. Without it the first frame would take the
        // loaded coins and skins for a change and save them again.
        savedCoin_ = UserData::current->coin;
        savedHiderId_ = UserData::current->currentHiderId;
        savedSeekerId_ = UserData::current->currentSeekerId;
    }
    characterManager = CharacterManager::Instance();
    SetVolumes();

    Ref<GameFlow> self(this);
    // The flow's address is the subscriber key; OnDestroy uses the same key to find this entry
    // again.
    CoinController::CoinCollectedEvent.Add(
        Callback<Character*, CoinController*>(this, [self](Character* character, CoinController* coin) {
            if (self) self->OnCoinCollected(character, coin);
        }));

    if (LoseView* lose = loseView.Get()) {
        lose->OnReplay = [self] {
            if (self) self->OnReplay();
        };
        lose->OnSkip = [self] {
            if (self) self->OnSkip();
        };
        // Binds the booster kind into a handler, so the three offers share one path.
        auto replayWith = [self](BoosterKind kind) {
            return [self, kind] {
                if (self) self->continuations_.ReplayWithBooster(kind);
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

    // Analytics may have become ready before this component started, in which case the work is
    // done now instead of waiting for a notification.
    if (Analytics::Tracker::IsReady()) {
        OnAnalyticsReady();
    } else {
        analyticsReady_ = Analytics::Tracker::AddAnalyticsReady(Callback<>([self] {
            if (self) self->OnAnalyticsReady();
        }));
    }

    if (LoadingView* loading = loadingView.Get()) {
        loading->Open();
        // With a loading screen the first level is built when that screen closes, so the rest of
        // Start cannot count on characters being there.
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
    // A setting that was never stored reads as 1, so both music and effects start switched on; any
    // value other than 1 mutes.
    Preferences& prefs = GamePrefs::Get(GetWorld());
    SetMixer("MusicVolume", prefs.GetInt("music", 1) == 1 ? kMixerOn : kMixerOff);
    SetMixer("EffectVolume", prefs.GetInt("sound", 1) == 1 ? kMixerOn : kMixerOff);
}

void GameFlow::SetMixer(const char* parameter, float db) {
    if (audioMixer) audioMixer->SetFloat(parameter, db);
}

void GameFlow::OnAnalyticsReady() {
    // The registration has fired, so its token is dropped and OnDestroy does not try to remove it.
    analyticsReady_ = {};
    if (RemoteConfigControl* remote = RemoteConfigControl::Instance()) remote->InitializeRemoteConfig();
    AppEventTracker::SetUserPropertyLevel(ProfileLevel());
}

void GameFlow::OnDestroy() {
    // The coin event is shared and outlives this component. Removal goes by the key, so an empty
    // handler is enough to name the entry.
    CoinController::CoinCollectedEvent.Remove(Callback<Character*, CoinController*>(this, [](auto&&...) {}));
    if (analyticsReady_) Analytics::Tracker::RemoveAnalyticsReady(analyticsReady_);
    analyticsReady_ = {};
    if (currentNavigationData.Valid()) currentNavigationData.Remove();
}

// The common end of both modes' countdowns. The clock starts even without a seeker, so such a play
// still runs out of time. The seeker is returned so that the caller can aim the radar or camera at
// it.
Seeker* GameFlow::StartSeeking() {
    CharacterManager* roster = characterManager.Get();
    Seeker* seeker = roster ? roster->seeker.Get() : nullptr;
    play_.StartClock();
    Trace::Emit("countdown_end");
    if (seeker) seeker->StartGame();
    return seeker;
}

void GameFlow::ShowRadar(Seeker* seeker) {
    if (RadarVisualizer* radar = radarForward.Get()) {
        // The target is set before the radar is switched on. Without a seeker the radar keeps
        // whatever target it had.
        if (seeker) radar->SetTarget(&seeker->GetTransform());
        radar->GetGameObject()->SetActive(true);
    }
}

void GameFlow::HideRadar() {
    if (RadarVisualizer* radar = radarForward.Get()) radar->GetGameObject()->SetActive(false);
}

int GameFlow::ProfileLevel() const { return UserData::Loaded().level; }

void GameFlow::SaveProfile(const char* why) {
    if (!UserData::isLoaded || !UserData::current) return;
    if (UserData::Save())
        Trace::Emit("profile_saved", {{"why", why}});
    else
        Log::Warning(Str("GameFlow: the profile could not be saved after ", why));
    // The comparison values move on even after a failed save. Otherwise SaveChangesOutsidePlay
    // would see the same difference, try again and log a warning on each frame; as it is, the next
    // change or the next explicit save tries again.
    const UserData& p = *UserData::current;
    savedCoin_ = p.coin;
    savedHiderId_ = p.currentHiderId;
    savedSeekerId_ = p.currentSeekerId;
}

void GameFlow::SaveChangesOutsidePlay() {
    // Between level plays (or once the outcome is decided) the shop and the win screen change
    // coins and skins; those are saved as soon as they happen. Coins earned during a play are
    // saved with its outcome.
    if (play_.IsRunning()) return;
    if (!UserData::isLoaded || !UserData::current) return;
    const UserData& p = *UserData::current;
    if (p.coin != savedCoin_ || p.currentHiderId != savedHiderId_ || p.currentSeekerId != savedSeekerId_)
        SaveProfile("a coin or skin change");
}

std::string GameFlow::FormatTime(float seconds) {
    // Converting NaN or infinity to int is undefined, so such values are shown as zero, like
    // negative ones.
    if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
    // Rounds up, so 0.2 s left reads "1s" and zero appears only at the end. The small subtraction
    // absorbs float noise: 5.00005 gives 5, not 6.
    const int whole = int(std::ceil(seconds - 1e-4f));
    if (whole < 60) return Str(whole, "s");
    // The split uses the rounded value, so 59.2 becomes 60 and reads "1:00", and 65 reads "1:05".
    const int s = whole % 60;
    return Str(whole / 60, ":", s < 10 ? "0" : "", s);
}

// --- Every frame -------------------------------------------------------------------------------

void GameFlow::Update() {
    World& world = GetWorld();
    SaveChangesOutsidePlay();
    switch (play_.Advance(world.time.deltaTime)) {
        case LevelPlay::Tick::TimedOut:
            // The last counting frame left a remainder on the display; it is cleared before the
            // outcome is shown.
            if (PlayView* play = playView.Get()) play->SetTime(0.0f);
            OnTimeOut();
            break;
        case LevelPlay::Tick::Counting:
            if (PlayView* play = playView.Get()) play->SetTime(play_.Remaining());
            break;
        case LevelPlay::Tick::Idle:
            break;
    }
    // Developer key: dress hider 0 in one of the first five skins.
    if (world.input.GetKeyDown(Key::Space)) {
        CharacterManager* roster = characterManager.Get();
        if (roster && !roster->hiders.empty() && !roster->hiderTemplates.empty()) {
            // The pick is drawn without regard to how many templates there are, so a small roster
            // can end in the warning below instead of a swap.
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
    if (play_.IsRunning()) {
        Log::Warning(Str("GameFlow: a level play is already running on level ", ProfileLevel(),
                         "; the second start is ignored"));
        return;
    }
    LevelController* level = levelInstance.Get();
    // Without a level the play keeps the duration it already had.
    play_.Begin(level ? level->duration : play_.Duration());
    // Before the countdown's end uses up the granted boosters.
    if (Trace::Enabled())
        Trace::Emit("play_started",
                    {{"level", ProfileLevel()}, {"mode", GameModeText(mode)}, {"boosters", boosters.Names()}});
    // The set-up is due at 0.5 s and the countdown ends at about 5.4 s, so the characters have
    // their controllers when the seeker starts. It also sets the isPlayer flag that
    // UseHideModeBoosters checks.
    StartLevelSequence(StartCharacterDelay(0.5f));
    if (StartView* start = startView.Get()) start->Close();
    CharacterManager* roster = characterManager.Get();
    Seeker* seeker = roster ? roster->seeker.Get() : nullptr;
    PlayView* play = playView.Get();
    if (play) play->seeker = seeker;
    if (play) play->OnGameStart(mode, play_.Duration());

    Ref<GameFlow> self(this);
    if (mode == GameMode::Hide) {
        if (play) play->SetMinCaught(kHiderCount);
        // Hider 0 is the one the player steers in hide mode; SetUpCharacters relies on the same
        // index.
        if (Hider* player = roster && !roster->hiders.empty() ? roster->hiders[0].Get() : nullptr)
            camera.FollowPlayer(*player);
        StartLevelSequence(Countdown([self] {
            if (!self) return;
            self->ShowRadar(self->StartSeeking());
            self->UseHideModeBoosters();
        }));
        // In hide mode the player's hider is started during the countdown, so the hint opens now.
        // In seek mode the player's seeker waits for the countdown's end, and the hint waits with
        // it.
        if (TutorialView* tutorial = tutorialView.Get()) tutorial->Open();
        return;
    }
    Log::Info(Str("minCaughtHiderCount------- : ", play_.MinCatches()));
    if (play) play->SetMinCaught(play_.MinCatches());
    // This also prepares the follow component for the FollowSeeker call at the countdown's end.
    if (seeker) camera.CloseUpOnSeeker(*seeker);
    StartLevelSequence(Countdown([self] {
        if (!self) return;
        Seeker* s = self->StartSeeking();
        // Done now and not at the set-up: the hiders were started early in the countdown and keep
        // their earlier visibility until the seeker sets off.
        if (CharacterManager* r = self->characterManager.Get())
            for (auto& h : r->hiders)
                if (Hider* hider = h.Get()) hider->SetVisibleToSeeker(false);
        if (s) {
            // The radar waits for the camera to arrive, and the seeker could be replaced or
            // destroyed during that move, so it is held by a Ref and not a pointer.
            Ref<Seeker> seekerRef(s);
            self->camera.FollowSeeker(*s, [self, seekerRef] {
                if (self) self->ShowRadar(seekerRef.Get());
            });
        }
        // Invisible is not used in this mode; it is applied only to the player's hider in hide
        // mode.
        self->boosters.Use(BoosterKind::IgnoreWall, s);
        self->boosters.Use(BoosterKind::SpeedUp, s);
        if (TutorialView* tutorial = self->tutorialView.Get()) tutorial->Open();
    }));
}

// Shows 3 at once, 2 after 1 s, 1 after 3 s and 0 after 5 s, then finishes at 5.4 s. The callback
// is taken by value because it has to live in the coroutine across the waits. The play view is
// fetched again after each wait, since it may have gone meanwhile; without one the waits and the
// callback still run, so the play starts on time.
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
    SetUpCharacters();
}

// Makes the freshly spawned characters playable: the one the player steers gets a
// CharacterController and the joystick, the others a NavMeshAgent and an AI controller. It adds
// components without checking for existing ones, so it must run once per set of characters; the
// guard in OnGameStart sees to that.
void GameFlow::SetUpCharacters() {
    CharacterManager* roster = characterManager.Get();
    if (!roster) return;
    Ref<GameFlow> self(this);
    // These lists belong to the hider, which can outlive the flow, so each handler tests its Ref
    // first.
    auto subscribe = [this, self](Hider* hider) {
        hider->OnGetCaught.Add(Callback<Hider*>(this, [self](Hider* h) {
            if (self) self->OnHiderGetCaught(h);
        }));
        hider->OnGetReleased.Add(Callback<Hider*, Hider*>(this, [self](Hider* subject, Hider* h) {
            if (self) self->OnHiderGetReleased(subject, h);
        }));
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
            // In seek mode hiders do not free each other; the hide-mode loop below sets the same
            // flag to true.
            hider->canRescueOthers = false;
            hider->StartGame();
            hider->SetLayerAsAI();
        }
        // The hiders are started above, but the seeker is only prepared here. StartSeeking sets it
        // off when the countdown ends, which gives the hiders their head start.
        if (seeker) {
            GameObject* o = seeker->GetGameObject();
            auto* mover = o->AddComponent<CharacterController>();
            auto* controller = o->AddComponent<SeekerPlayerController>();
            if (play) controller->joystick = play->joystick;
            controller->SetUp(seeker, mover);
            seeker->isPlayer = true;
            seeker->SetLayerAsPlayer();
        }
        return;
    }

    // As in seek mode, the seeker is prepared without being started.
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
        // The index alone decides who is steered by the player, so the roster's order matters.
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
            // Only the player's own hider gets the outline; a layout without the material, or a
            // hider without such objects, goes without.
            if (!hider->seekerInvisibleObjects.empty() && materialOutline)
                if (GameObject* first = hider->seekerInvisibleObjects[0].Get())
                    if (auto* renderer = first->GetComponent<Renderer>()) {
                        // The list is copied, extended and assigned back as a whole, so the
                        // renderer's other materials stay as they were.
                        auto materials = renderer->sharedMaterials;
                        materials.push_back(materialOutline);
                        renderer->sharedMaterials = std::move(materials);
                    }
        }
        // Applies to the player and the computer hiders alike, once their controllers are in
        // place.
        hider->canRescueOthers = true;
        hider->StartGame();
    }
}

void GameFlow::UseHideModeBoosters() {
    // A rewarded booster is bought with an advertisement: its time runs from the countdown's end,
    // when the seeker sets off, as in seek mode. Taken at the set-up, invisibility ran out a
    // tenth of a second after the seeker started and the other two spent most of their time on
    // the countdown.
    CharacterManager* roster = characterManager.Get();
    Hider* player = roster && !roster->hiders.empty() ? roster->hiders[0].Get() : nullptr;
    if (!player || !player->isPlayer) return;  // nobody to give them to: they wait for the next play
    boosters.Use(BoosterKind::SpeedUp, player);
    boosters.Use(BoosterKind::IgnoreWall, player);
    boosters.Use(BoosterKind::Invisible, player);
}

Sequence GameFlow::GameStart() {
    co_await Wait(1.0);
    OnGameStart();
}

void GameFlow::OnTimeOut() {
    // A play is decided once. If it has been decided already, the time-out changes nothing: no
    // second screen, report or save.
    if (!play_.Decide()) return;
    CharacterManager* roster = characterManager.Get();
    Seeker* seeker = roster ? roster->seeker.Get() : nullptr;
    const int level = ProfileLevel();
    const bool win = play_.TimeOutWins(mode);
    // The hiders' side wins: a hide-mode win, or a seek-mode loss.
    auto hidersWin = [&] {
        if (roster)
            for (auto& ref : roster->hiders)
                if (Hider* h = ref.Get()) {
                    h->StopGame();
                    // Caught hiders are stopped like the rest but stay in their caught state while
                    // the free ones celebrate.
                    if (h->state != Hider::State::Caught) h->ToWinState();
                }
        EndPlayDisplay();
        if (seeker) {
            seeker->StopGame();
            seeker->ToLoseState();
        }
    };
    if (mode == GameMode::Hide) {
        if (AudioSource* a = audioSourceWin.Get()) a->Play();
        // The win screen is due three seconds later, which leaves time to see the characters in
        // their final states.
        StartLevelSequence(OpenWinViewDelay(3.0f));
        hidersWin();
    } else if (win) {
        if (seeker) {
            seeker->StopGame();
            seeker->ToWinState();
        }
        if (roster)
            for (auto& ref : roster->hiders)
                if (Hider* h = ref.Get()) {
                    // The seeker has won, so the hiders still free go to idle instead of
                    // celebrating.
                    if (h->state != Hider::State::Caught) h->ToIdleState();
                    h->StopGame();
                }
        EndPlayDisplay();
        if (AudioSource* a = audioSourceWin.Get()) a->Play();
        StartLevelSequence(OpenWinViewDelay(3.0f));
    } else {
        if (AudioSource* a = audioSourceLose.Get()) a->Play();
        OpenLoseView(GameMode::Seek);
        hidersWin();
    }
    const char* result = win ? "win" : "lose";
    // Reads the play's counters, which still hold this play's numbers.
    flow_trace::Outcome(*this, result);
    Log::Info(Str("GameFlow: time out on level ", level, " (", GameModeText(mode), "): ", result, ", ", play_.Caught(),
                  " caught of ", play_.MinCatches(), " needed, ", FormatTime(play_.Duration()), " played"));
    ReportOutcome(result, "a time-out");
}

// Sends the analytics events, then saves. Coins collected during the play reach the profile file
// here, because SaveChangesOutsidePlay holds back while a play is running.
void GameFlow::ReportOutcome(const char* result, const char* why) {
    const int level = ProfileLevel();
    if (UserData::Loaded().dayActive == 1) AppEventTracker::PushLevelDay0Event(level, result, GameModeText(mode));
    AppEventTracker::PushLevelEvent(level, false, isReplay);
    SaveProfile(why);
}

void GameFlow::EndPlayDisplay() {
    if (PlayView* play = playView.Get()) play->OnGameEnd();
    CloseMovementHint();
}

void GameFlow::CloseMovementHint() {
    // A play can end before the player ever steers (a seek play left idle, a hider caught at
    // once): the hint must not stay up around the outcome and on the next start screen.
    if (TutorialView* tutorial = tutorialView.Get(); tutorial && tutorial->IsOpen()) tutorial->Close();
}

void GameFlow::OnGameEnd() {
    // Also ends a play that was left without an outcome; if it stayed running, the next
    // OnGameStart would be refused as a second start. The camera lets go before the reload
    // destroys the character it follows.
    play_.Stop();
    camera.StopFollowing();
}

// --- Continuations -----------------------------------------------------------------------------

void GameFlow::LeavePlay(const char* choice, const char* why) {
    // Stopping comes first, so the trace line and the save describe a play that is over. Next and
    // Skip have raised the level by now: moving on from level 4 is traced with level 5.
    OnGameEnd();
    flow_trace::Continue(choice);
    SaveProfile(why);
}

void GameFlow::ReloadLevel(std::optional<bool> replay) {
    // Without a value the flag stays as the last load left it, and the next outcome report passes
    // it on to analytics.
    if (replay) isReplay = *replay;
    // Clearing has to come first: it removes the old characters and changes the play number, which
    // makes callbacks still waiting on the old play give up.
    ClearLevel();
    LoadLevel();
}

void GameFlow::StartPlay(bool delayed) {
    if (delayed) {
        StartLevelSequence(GameStart());
        return;
    }
    // The mode is set before the start because OnGameStart chooses its camera, countdown and
    // boosters by it.
    mode = GameMode::Hide;
    OnGameStart();
}

bool GameFlow::OnStartScreen() const {
    const StartView* start = startView.Get();
    // The start screen's own object decides when the layout has one. Otherwise a play that is not
    // running counts as being on the start screen, so a layout without that screen can still start
    // one.
    return start && start->inactiveOnPlayGame ? start->inactiveOnPlayGame->ActiveSelf() : !play_.IsRunning();
}

RateView* GameFlow::RatePrompt() const { return rateView.Get(); }

}  // namespace hideout
