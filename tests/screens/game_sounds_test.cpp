// The game's sounds as a player hears them: the rendered mix under the settings switches, the
// pickups and catches that play an effect, and the music held over a pause.
#include <cmath>
#include <vector>

#include "support/test_world.h"

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "game/boosters/item_booster.h"
#include "game/characters/coin_controller.h"
#include "game/characters/hider.h"
#include "game/characters/seeker.h"
#include "game/common/game_layers.h"
#include "game/layout/game_sounds.h"
#include "game/profile/user_data.h"
#include "game/screens/screens_layout.h"
#include "game/screens/setting_view.h"

namespace hideout::test {
namespace {

class GameSoundsTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Prepare();
    }
    void TearDown() override {
        TestWorld::TearDown();
        UserData::Unload();
    }
    void Prepare() {
        W().screen.width = 540;
        W().screen.height = 960;
        DefineGameLayers(W());
        UserData::Unload();
        UserData::Load();
    }
    // A new process on the same data directory.
    void Restart() {
        world_.reset();
        TestWorld::SetUp();
        Prepare();
    }
    void Build() {
        sounds = GameSounds::Create(W(), *Create("Audio"));
        ScreensOptions o;
        o.buildPreviewModels = false;
        screens = BuildScreens(W(), o);
        StepFrames(2);
    }
    // RMS of the next tenth of a second of the mix; the first buffer after a change carries the
    // gain ramp, so it is mixed and dropped first.
    float Loudness() {
        StepFrames(1);
        std::vector<float> buf(4800 * 2);
        AudioSystem& audio = AudioSystem::Get(W());
        audio.RenderSamples(buf.data(), 4800);
        audio.RenderSamples(buf.data(), 4800);
        double sum = 0;
        for (float v : buf) sum += double(v) * v;
        return float(std::sqrt(sum / double(buf.size())));
    }
    int OneShots() { return sounds->effects->ActiveOneShotCount(); }

    GameSounds* sounds = nullptr;
    ScreenSet screens;
};

TEST_F(GameSoundsTest, MusicAndSoundSwitchesSilenceTheirPartOfTheMixAndAreRemembered) {
    Build();
    ASSERT_TRUE(sounds->music->IsPlaying());
    EXPECT_GT(Loudness(), 0.01f) << "the music loop plays from the start";

    screens.settings->ButtonMusicClicked();
    EXPECT_EQ(Loudness(), 0.0f) << "music switched off";
    sounds->PlayEffect(sounds->coin);
    EXPECT_GT(Loudness(), 0.01f) << "effects still sound with the music off";
    EXPECT_TRUE(sounds->music->IsPlaying()) << "the loop keeps its place, only silent";
    // An advertisement's audio resume turns both groups up; the switched-off music stays off.
    AudioSystem::Get(W()).Mixer().SetFloat("MusicVolume", 0.0f);
    EXPECT_EQ(Loudness(), 0.0f) << "music back up behind the switch's back";

    StepSeconds(0.6);  // past the switches' debounce
    screens.settings->ButtonSoundClicked();
    sounds->PlayEffect(sounds->coin);
    EXPECT_EQ(Loudness(), 0.0f) << "both off";

    Restart();
    Build();
    float db = 0;
    AudioSystem::Get(W()).Mixer().GetFloat("MusicVolume", db);
    EXPECT_EQ(db, AudioMixer::kSilentDb);
    AudioSystem::Get(W()).Mixer().GetFloat("EffectVolume", db);
    EXPECT_EQ(db, AudioMixer::kSilentDb);
    sounds->PlayEffect(sounds->coin);
    EXPECT_EQ(Loudness(), 0.0f) << "the switches survive a restart";

    screens.settings->ButtonMusicClicked();
    EXPECT_GT(Loudness(), 0.01f) << "music back on, at once";
}

TEST_F(GameSoundsTest, PickupsAndTheSteeredSeekersCatchesPlayTheirEffect) {
    Build();
    GameObject* playerObject = Create("Player");
    auto* player = playerObject->AddComponent<Hider>();
    player->isPlayer = true;
    auto* computer = Create("Computer")->AddComponent<Hider>();

    CoinController::CoinCollectedEvent.Invoke(computer, nullptr);
    StepFrames(1);
    EXPECT_EQ(OneShots(), 0) << "a computer hider's coin is not heard";
    CoinController::CoinCollectedEvent.Invoke(player, nullptr);
    StepFrames(1);
    EXPECT_EQ(OneShots(), 1) << "the player's coin";
    StepSeconds(1.0);

    // A level with one booster pickup: taking it hides its visual.
    GameObject* level = Create("Level");
    GameObject* pickupObject = Create("Booster", &level->GetTransform());
    GameObject* visual = Create("Visual", &pickupObject->GetTransform());
    pickupObject->AddComponent<ItemBooster>()->visual = visual;
    sounds->DressLevel(*level);
    StepFrames(2);
    EXPECT_EQ(OneShots(), 0);
    visual->SetActive(false);
    StepFrames(1);
    EXPECT_EQ(OneShots(), 1) << "booster taken";
    StepSeconds(1.0);
    W().Destroy(level);
    StepFrames(2);
    EXPECT_EQ(OneShots(), 0) << "clearing the level is no pickup";

    // Catches: the steered seeker's swoosh; a computer seeker's catch has only the cage's sound.
    GameObject* hiderRoot = Create("Hider");
    auto* hider = hiderRoot->AddComponent<Hider>();
    sounds->DressHider(*hiderRoot);
    auto* seeker = Create("Seeker")->AddComponent<Seeker>();
    hider->seeker = seeker;
    hider->OnGetCaught.Invoke(hider);
    StepFrames(1);
    EXPECT_EQ(OneShots(), 0);
    seeker->isPlayer = true;
    hider->OnGetCaught.Invoke(hider);
    StepFrames(1);
    EXPECT_EQ(OneShots(), 1);
}

TEST_F(GameSoundsTest, ThePauseHoldsTheMusicWhereItWas) {
    Build();
    StepSeconds(1.0);
    W().SendApplicationPause(true);
    StepFrames(1);
    EXPECT_TRUE(sounds->music->IsPaused());
    const float at = sounds->music->GetTime();
    StepSeconds(2.0);
    EXPECT_EQ(sounds->music->GetTime(), at);
    EXPECT_EQ(Loudness(), 0.0f);
    W().SendApplicationPause(false);
    StepSeconds(0.5);
    EXPECT_TRUE(sounds->music->IsPlaying());
    EXPECT_GT(sounds->music->GetTime(), at);
    EXPECT_GT(Loudness(), 0.01f);
}

}  // namespace
}  // namespace hideout::test
