#pragma once
// GameFlow: runs the game. Starts it up (frame rate, profile, volumes, the screens' callbacks,
// analytics and remote configuration), loads and places each level, sets up the six hiders and
// the seeker for the chosen mode, runs the countdown and hands the outcome to the screens. It
// coordinates the parts that each own one thing: the level play's timer, counters and outcome
// (LevelPlay), the boosters granted for a play (PlayBoosters), the camera's moves between views
// (CameraMoves) and what follows an outcome with its advertisements (Continuations).
// It moves no character and detects no catch itself: the characters report to it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/sequence.h"
#include "engine/navigation/nav_mesh_data_instance.h"
#include "game/common/game_mode.h"
#include "game/flow/camera_moves.h"
#include "game/flow/continuations.h"
#include "game/flow/level_play.h"
#include "game/flow/play_boosters.h"
#include "game/util/one_listener.h"

namespace hideout {

class AudioMixer;
class AudioSource;
class Camera;
class Character;
class CharacterManager;
class CoinController;
class Hider;
class LevelController;
class LoadingView;
class LoseView;
class Material;
class PlayView;
class RadarVisualizer;
class RateView;
class Seeker;
class ShopView;
class StartView;
class TutorialView;
class WinView;

class GameFlow : public Component, private ContinuationHost {
public:
    GameFlow();

    // --- Set in the layout ---
    std::vector<Template> levelTemplates;  // picked by the profile's level number
    AudioMixer* audioMixer = nullptr;      // the world's mixer: "MusicVolume", "EffectVolume" (dB)
    Ref<AudioSource> audioSourceWin;
    Ref<AudioSource> audioSourceLose;
    Ref<RadarVisualizer> radarForward;       // the seeker's drawn vision cone
    std::vector<Ref<GameObject>> envBlocks;  // scenery leapfrogging forward as levels advance
    Ref<LoadingView> loadingView;
    Ref<GameObject> blocker;  // input blocker during the pause before the win screen
    Ref<StartView> startView;
    Ref<PlayView> playView;
    Ref<WinView> winView;
    Ref<LoseView> loseView;
    Ref<RateView> rateView;
    Ref<TutorialView> tutorialView;
    Ref<ShopView> shopView;
    std::shared_ptr<Material> materialOutline;     // added to the player's hider in hide mode
    std::shared_ptr<Material> materialBackground;  // recoloured for each level
    CameraMoves camera;                            // its camera and views are set in the layout too

    // --- Run time ---
    GameMode mode = GameMode::Hide;
    PlayBoosters boosters;  // granted for the coming level play
    NavMeshDataInstance currentNavigationData;
    Ref<LevelController> levelInstance;
    Ref<LevelController> levelInstancePrevious;
    Ref<CharacterManager> characterManager;
    bool isReplay = false;  // the level on show is the one before again
    vec3 levelPosition{0.0f};
    bool isFirstLoaded = true;
    int loadNewMapTimeCount = 0;
    int loseThisLevelTimeCount = 0;

    static constexpr int rewardPerRescue = 5;
    static constexpr int rewardPerCatch = 5;
    static constexpr int kHiderCount = 6;
    static constexpr float kLevelSpacing = 40.0f;   // [units] along z between levels
    static constexpr float kEnvBlockStep = 240.0f;  // [units] a scenery block's leap

    // The level play on show: timer, counters, outcome.
    const LevelPlay& Play() const { return play_; }

    // --- Component ---
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // --- Level play ---
    void OnGameStart();
    Sequence Countdown(std::function<void()> onCompleted);
    Sequence StartCharacterDelay(float delay);
    Sequence GameStart();
    void OnTimeOut();
    void OnGameEnd();
    void OnAnalyticsReady();

    // --- Loading and placement ---
    void LoadLevel();
    void ClearLevel();
    void PlaceCharacter(Character* character, vec3 position, bool isSeeker);
    // Index into levelTemplates for a profile level (levels below 1 play the first template).
    int TemplateIndexForLevel(int level) const;

    // --- Outcomes ---
    void OnCoinCollected(Character* character, CoinController* coin);
    void OnHiderGetCaught(Hider* hider);
    void OnHiderPlayerCaught();
    void OnAllHidersCaught();
    void OnHiderGetReleased(Hider* subject, Hider* hider);
    Sequence OpenWinViewDelay(float delay);

    // --- The start screen's buttons and the continuations (see Continuations) ---
    void OnPlayModeHide();
    void OnPlayModeSeek();
    void OnPlayWithBooster(int type) { continuations_.PlayWithBooster(type); }
    void OnReplay() { continuations_.Replay(); }
    void OnNext() { continuations_.Next(); }
    void OnSkip() { continuations_.Skip(); }
    void OnReplayLevelWithBooster() { continuations_.ReplayWithGrantedBoosters(); }

    // "0:45", "1:15": how the flow writes a time in its log lines.
    static std::string FormatTime(float seconds);

private:
    // --- ContinuationHost ---
    void LeavePlay(const char* choice, const char* why) override;
    void ReloadLevel(std::optional<bool> replay) override;
    void StartPlay(bool delayed) override;
    void GrantBooster(BoosterKind kind) override { boosters.Grant(kind); }
    bool OnStartScreen() const override;
    RateView* RatePrompt() const override;
    int PlayNumber() const override { return playNumber_; }

    void SetVolumes();
    void SaveProfile(const char* why);
    void OnLevelTransitionEnd();
    void SetMixer(const char* parameter, float db);
    void ApplyBackground(Color background, Color fog);
    Color CurrentBackground() const;
    Color CurrentFog() const;
    void ReplaceAllHidersWithSelectedSkin();
    void ReplaceSeekerWithSelectedSkin();
    int ProfileLevel() const;
    // Gives each character its controller for the mode and starts the hiders.
    void SetUpCharacters();
    // The hide-mode countdown's end: the granted boosters go to the player's hider.
    void UseHideModeBoosters();
    // The lose screen for `mode` (its plain next button after a replay of level 1).
    void OpenLoseView(GameMode loseMode);
    // The analytics events of a decided play, and the profile saved.
    void ReportOutcome(const char* result, const char* why);

    // Starts a sequence that belongs to the level on show (countdown, set-up, the win screen's
    // delay, a booster replay's start); ClearLevel stops them, so none outlives its level.
    void StartLevelSequence(Sequence sequence);
    void StopLevelSequences();
    std::vector<SequenceHandle> levelSequences_;

    void SaveChangesOutsidePlay();
    // The play display's end of a decided play, with the movement hint closed.
    void EndPlayDisplay();
    void CloseMovementHint();
    void ShowRadar(Seeker* seeker);
    // The countdown's end in both modes: the timer runs and the seeker sets off (returned).
    Seeker* StartSeeking();
    void HideRadar();

    LevelPlay play_;
    Continuations continuations_;
    int sceneryStepCount_ = 0;  // the loadNewMapTimeCount the scenery blocks have stepped up to
    int playNumber_ = 0;        // the level play on show; ClearLevel counts it up

    // The profile values last saved, to notice changes made outside a level play.
    int savedCoin_ = 0;
    std::string savedHiderId_;
    std::string savedSeekerId_;
    Callback<> analyticsReady_;  // while waiting for analytics
};

}  // namespace hideout
