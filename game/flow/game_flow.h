#pragma once
// GameFlow: runs the game. Starts it up (frame rate, profile, volumes, the screens' callbacks,
// analytics and remote configuration), loads and places each level, sets up the six hiders and
// the seeker for the chosen mode, runs the countdown and the level timer, keeps the counters of
// the level play, decides its outcome and continues with replay, next, skip or a booster replay.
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
#include "game/flow/play_boosters.h"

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

class GameFlow : public Component {
public:
    // --- Set in the layout ---
    std::vector<Template> levelTemplates;  // picked by the profile's level number
    AudioMixer* audioMixer = nullptr;      // the world's mixer: "MusicVolume", "EffectVolume" (dB)
    Ref<Camera> gameCamera;                // carries a CameraFollowPlayer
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
    float cameraStartDistance = 30.0f;             // [units]
    float cameraStartAngle = 45.0f;                // [degrees] pitch of the start view
    float cameraPlayDistance = 20.0f;              // [units] behind the player's character
    float cameraPlayAngle = 70.0f;                 // [degrees] pitch during play
    float cameraStartDistanceSeek = 7.0f;          // [units] close-up on the seeker, seek-mode countdown

    // --- Run time ---
    GameMode mode = GameMode::Hide;
    float time = 0.0f;      // [s] remaining
    float duration = 0.0f;  // [s] of the current level
    bool isPlaying = false;
    bool isCountdownPlayingTime = false;
    int caughtHiderCount = 0;
    int rescuedHiderCount = 0;
    int collectedCoin = 0;
    bool gameEnd = false;
    int minCaughtHiderCount = 0;
    static constexpr int rewardPerRescue = 5;
    static constexpr int rewardPerCatch = 5;
    NavMeshDataInstance currentNavigationData;
    Ref<LevelController> levelInstance;
    Ref<LevelController> levelInstancePrevious;
    Ref<CharacterManager> characterManager;
    PlayBoosters boosters;  // granted for the coming level play
    bool isReplay = false;
    vec3 levelPosition{0.0f};
    bool isFirstLoaded = true;
    int loadNewMapTimeCount = 0;
    int loseThisLevelTimeCount = 0;

    static constexpr int kHiderCount = 6;
    static constexpr float kLevelSpacing = 40.0f;   // [units] along z between levels
    static constexpr float kEnvBlockStep = 240.0f;  // [units] a scenery block's leap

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
    void SetupAdManagerForIOS();

    // --- Loading and placement ---
    void LoadLevel();
    void ClearLevel();
    void PlaceCharacter(Character* character, vec3 position, bool isSeeker);
    void CameraTransformation(Camera* camera, vec3 position, quat rotation, float seconds,
                              std::function<void()> onCompleted);
    // Index into levelTemplates for a profile level (levels below 1 play the first template).
    int TemplateIndexForLevel(int level) const;

    // --- Outcomes and continuation ---
    void OnCoinCollected(Character* character, CoinController* coin);
    void OnHiderGetCaught(Hider* hider);
    void OnHiderPlayerCaught();
    void OnAllHidersCaught();
    void OnHiderGetReleased(Hider* subject, Hider* hider);
    Sequence OpenWinViewDelay(float delay);
    void OnPlayModeHide();
    void OnPlayModeSeek();
    void OnPlayWithBooster(int type);
    void OnReplay();
    void OnNext();
    void OnSkip();
    void OnReplayLevelWithBooster();
    bool IsLevelRate() const;
    void SetAttributionEvent(int level);

    // "0:45", "1:15": how the flow writes a time in its log lines.
    static std::string FormatTime(float seconds);

private:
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

    // Starts a sequence that belongs to the level on show (countdown, set-up, the win screen's
    // delay, a booster replay's start); ClearLevel stops them, so none outlives its level.
    void StartLevelSequence(Sequence sequence);
    void StopLevelSequences();
    std::vector<SequenceHandle> levelSequences_;

    void SaveChangesOutsidePlay();
    void ShowRadar(Seeker* seeker);
    // The countdown's end in both modes: the timer runs and the seeker sets off (returned).
    Seeker* StartSeeking();
    void HideRadar();

    // The profile values last saved, to notice changes made outside a level play.
    int savedCoin_ = 0;
    std::string savedHiderId_;
    std::string savedSeekerId_;
    uint64_t coinToken_ = 0;
    uint64_t analyticsToken_ = 0;
};

}  // namespace hideout
