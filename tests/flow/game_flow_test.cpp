// The game controller's decisions and bookkeeping over whole level plays, headless.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/physics/physics.h"
#include "game/boosters/ignore_wall.h"
#include "game/characters/coin_controller.h"
#include "game/flow/level_asset.h"
#include "tests/flow/flow_fixture.h"

namespace hideout {
namespace {

using test::FlowFixture;

class GameFlowTest : public FlowFixture {};

TEST_F(GameFlowTest, TheTimerStartsAtDurationPlusAQuarterAndTimesOutOnlyBelowZero) {
    ASSERT_FLOAT_EQ(Flow().levelInstance->duration, 26.0f);
    TakeOverCatches();
    Flow().OnPlayModeHide();
    EXPECT_FLOAT_EQ(Flow().Play().Remaining(), 26.25f);
    // The countdown holds the timer for 5.4 s.
    StepSeconds(5.0, 0.25);
    EXPECT_FALSE(Flow().Play().IsClockRunning());
    EXPECT_FLOAT_EQ(Flow().Play().Remaining(), 26.25f);
    ASSERT_TRUE(StepUntil([&] { return Flow().Play().IsClockRunning(); }, 1.0, 0.25));
    // Quarter-second frames reach exactly 0: that frame goes on, the next one ends the play.
    ASSERT_TRUE(StepUntil([&] { return Flow().Play().Remaining() <= 0.0f; }, 40.0, 0.25));
    EXPECT_EQ(Flow().Play().Remaining(), 0.0f);
    EXPECT_TRUE(Flow().Play().IsPlaying());
    EXPECT_FALSE(Flow().Play().IsDecided());
    W().Step(0.25);
    EXPECT_TRUE(Flow().Play().IsDecided());
    EXPECT_FALSE(Flow().Play().IsPlaying());
}

struct TimeOutCase {
    GameMode mode;
    int catches;  // computer hiders caught before the time runs out
    Seeker::State seekerAfter;
    bool won;
};

TEST_F(GameFlowTest, TheTimeOutDecidesByModeAndCatches) {
    // The first shipped level needs 4 catches in seek mode.
    const TimeOutCase cases[] = {
        {GameMode::Hide, 0, Seeker::State::Lose, true},
        {GameMode::Hide, 5, Seeker::State::Lose, true},
        {GameMode::Seek, 4, Seeker::State::Win, true},
        {GameMode::Seek, 3, Seeker::State::Lose, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Str(GameModeText(c.mode), " with ", c.catches, " catches"));
        Flow().OnGameEnd();
        Flow().isReplay = true;
        Flow().ClearLevel();
        Flow().LoadLevel();
        ASSERT_EQ(Flow().Play().MinCatches(), 4);
        StartPlay(c.mode);
        for (int i = 1; i <= c.catches; ++i) HiderAt(i).GetCaught();
        EXPECT_EQ(Flow().Play().Caught(), c.catches);
        ASSERT_TRUE(StepUntil([&] { return Flow().Play().IsDecided(); }, 40.0, 0.1));
        EXPECT_EQ(TheSeeker().state, c.seekerAfter);
        for (int i = 0; i < 6; ++i) {
            const bool caught = i >= 1 && i <= c.catches;
            if (caught)
                EXPECT_EQ(HiderAt(i).state, Hider::State::Caught) << "hider " << i;
            else if (c.won && c.mode == GameMode::Seek)
                EXPECT_EQ(HiderAt(i).state, Hider::State::Idle) << "hider " << i;
            else
                EXPECT_EQ(HiderAt(i).state, Hider::State::Win) << "hider " << i;
        }
    }
}

TEST_F(GameFlowTest, SixCatchesInSeekModeWinAtOnceAndALaterTimeOutChangesNothing) {
    StartPlay(GameMode::Seek);
    for (int i = 0; i < 6; ++i) HiderAt(i).GetCaught();
    EXPECT_TRUE(Flow().Play().IsDecided());
    EXPECT_GT(Flow().Play().Remaining(), 20.0f);
    EXPECT_EQ(TheSeeker().state, Seeker::State::Win);
    EXPECT_EQ(Profile().coin, 6 * GameFlow::rewardPerCatch);
    Flow().OnTimeOut();
    EXPECT_EQ(TheSeeker().state, Seeker::State::Win);
}

TEST_F(GameFlowTest, RescuesCreditOnlyThePlayersHiderAndCoinsOnlyThePlayer) {
    StartPlay(GameMode::Hide);
    const int coinsBefore = Profile().coin;
    HiderAt(1).GetCaught();
    HiderAt(2).GetCaught();
    HiderAt(3).GetCaught();
    EXPECT_EQ(Flow().Play().Caught(), 3);
    HiderAt(1).GetReleased(&HiderAt(0));  // the player's hider frees two
    HiderAt(2).GetReleased(&HiderAt(0));
    HiderAt(3).GetReleased(&HiderAt(4));  // a computer hider frees one
    EXPECT_EQ(Flow().Play().Caught(), 0);
    EXPECT_EQ(Flow().Play().Rescued(), 2);
    EXPECT_EQ(Profile().coin, coinsBefore + 2 * GameFlow::rewardPerRescue);

    GameObject* coinObject = W().CreateObject("coin");
    auto* coin = coinObject->AddComponent<CoinController>();
    coin->value = 3;
    Flow().OnCoinCollected(&HiderAt(4), coin);  // a computer hider: consumed, not credited
    EXPECT_EQ(Flow().Play().CollectedCoins(), 0);
    Flow().OnCoinCollected(&HiderAt(0), coin);
    EXPECT_EQ(Flow().Play().CollectedCoins(), 3);
    EXPECT_EQ(Profile().coin, coinsBefore + 2 * GameFlow::rewardPerRescue + 3);
}

TEST_F(GameFlowTest, ThePlayersCatchLosesAtOnceAndTheProfileIsSaved) {
    StartPlay(GameMode::Hide);
    HiderAt(1).GetCaught();
    Profile().coin = 42;
    HiderAt(0).GetCaught();
    EXPECT_TRUE(Flow().Play().IsDecided());
    EXPECT_FALSE(HiderAt(0).canBeRescued);
    auto stored = StoredProfile();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->coin, 42);
    // The play goes on behind the lose screen: a later catch still counts, the outcome stays.
    const int caught = Flow().Play().Caught();
    HiderAt(2).GetCaught();
    EXPECT_EQ(Flow().Play().Caught(), caught + 1);
}

TEST_F(GameFlowTest, ContinuationsSaveTheProfileAndPlaceLevelsFortyUnitsAlong) {
    LevelController* first = Flow().levelInstance.Get();
    EXPECT_EQ(first->GetTransform().Position().z, 0.0f);
    Flow().OnNext();
    StepFrames(1);
    LevelController* second = Flow().levelInstance.Get();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetTransform().Position().z, 40.0f);
    EXPECT_EQ(second->Data().file, "level_02.json");
    EXPECT_EQ(Flow().loadNewMapTimeCount, 1);
    auto stored = StoredProfile();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->level, 2);
    // The old level stays until the camera has travelled (1.5 s).
    EXPECT_TRUE(Flow().levelInstancePrevious);
    StepSeconds(1.7);
    EXPECT_FALSE(Flow().levelInstancePrevious);

    Flow().OnReplay();
    StepFrames(1);
    EXPECT_EQ(Flow().levelInstance->GetTransform().Position().z, 40.0f);
    EXPECT_EQ(Flow().loseThisLevelTimeCount, 1);
    EXPECT_EQ(Flow().loadNewMapTimeCount, 1);

    Flow().OnSkip();
    EXPECT_EQ(Flow().levelInstance->GetTransform().Position().z, 80.0f);
    EXPECT_EQ(Flow().loseThisLevelTimeCount, 0);
    stored = StoredProfile();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->level, 3);
}

TEST_F(GameFlowTest, LevelsLoadedWithinTheCameraMoveLeaveOnlyTheLastOneWaiting) {
    auto levels = [&] {
        int n = 0;
        W().ForEachRoot([&](GameObject& g) { n += g.GetComponent<LevelController>() != nullptr; });
        return n;
    };
    ASSERT_EQ(levels(), 1);
    // Next, then the debug panel's reload twice, each before the camera has arrived.
    Flow().OnNext();
    StepFrames(5);
    for (int i = 0; i < 2; ++i) {
        Flow().OnGameEnd();
        Flow().ClearLevel();
        Flow().LoadLevel();
        StepFrames(5);
    }
    EXPECT_EQ(levels(), 2) << "the level on screen and the one the camera leaves";
    StepSeconds(1.7);
    EXPECT_EQ(levels(), 1);
}

// The debug panel loads a level while the interstitial of a replay or a next level shows; when
// that advertisement closes, its continuation must leave the level the panel loaded alone.
TEST_F(GameFlowTest, AContinuationsInterstitialClosingAfterItsPlayIsGoneLoadsNothing) {
    for (const char* choice : {"replay", "next"}) {
        SCOPED_TRACE(choice);
        StepSeconds(2.0);  // the interstitial has loaded, and the remote values are in force
        AdManager* ads = AdManager::Instance();
        ASSERT_NE(ads, nullptr);
        ads->doneAdsInterval = true;
        RemoteConfigControl::interstitialMinLevel = 1;  // the shipped values start them at level 3
        if (std::string(choice) == "replay")
            Flow().OnReplay();
        else
            Flow().OnNext();
        ASSERT_TRUE(AdManager::interstitialAdClosedEvent) << "the interstitial is on screen";
        Flow().OnGameEnd();  // the debug panel's load
        Flow().ClearLevel();
        Flow().LoadLevel();
        LevelController* loaded = Flow().levelInstance.Get();
        const int problems = Log::ProblemCount();
        ASSERT_TRUE(StepUntil([] { return !AdManager::interstitialAdClosedEvent; }, 10.0));
        StepFrames(1);
        EXPECT_EQ(Flow().levelInstance.Get(), loaded) << "the closed advertisement reloaded the level";
        EXPECT_GT(Log::ProblemCount(), problems) << "the dropped continuation is logged";
    }
}

TEST_F(GameFlowTest, SceneryBlocksStepOncePerNewlyPlacedLevelAndNeverOnAReplay) {
    ASSERT_EQ(Flow().envBlocks.size(), 2u);
    auto z = [&](int i) { return Flow().envBlocks[size_t(i)]->GetTransform().Position().z; };
    const float start0 = z(0), start1 = z(1);
    const float step = GameFlow::kEnvBlockStep;
    const struct {
        bool next;  // else a replay
        int count;  // levels placed further along after it
        float moved0, moved1;
    } steps[] = {
        {true, 1, 0, 0},    {true, 2, 0, 0},    {true, 3, 0, 0},     {true, 4, step, 0},  {false, 4, step, 0},
        {false, 4, step, 0}, {true, 5, step, 0}, {true, 6, step, 0}, {true, 7, step, step}, {false, 7, step, step},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(Str(s.next ? "next" : "replay", " at count ", s.count));
        if (s.next)
            Flow().OnNext();
        else
            Flow().OnReplay();
        StepSeconds(1.7);  // the camera's glide ends, and with it the scenery step
        ASSERT_EQ(Flow().loadNewMapTimeCount, s.count);
        EXPECT_FLOAT_EQ(z(0) - start0, s.moved0);
        EXPECT_FLOAT_EQ(z(1) - start1, s.moved1);
    }
}

TEST_F(GameFlowTest, LevelNumbersPickTemplatesAndLevelsBelowOnePlayTheFirst) {
    const Template one = Flow().levelTemplates[0];
    Flow().levelTemplates.assign(10, one);
    const std::pair<int, int> cases[] = {{1, 0}, {11, 0}, {21, 0}, {10, 9}, {12, 1}, {0, 0}, {-7, 0}};
    for (auto [level, index] : cases) EXPECT_EQ(Flow().TemplateIndexForLevel(level), index) << "level " << level;

    Profile().level = -3;  // what the debug screen can type
    const int problems = Log::ProblemCount();
    Flow().OnGameEnd();
    Flow().ClearLevel();
    Flow().LoadLevel();
    ASSERT_TRUE(Flow().levelInstance);
    EXPECT_EQ(Flow().levelInstance->Data().file, "level_01.json");
    EXPECT_GT(Log::ProblemCount(), problems);
}

TEST_F(GameFlowTest, AnUnknownSkinIdFallsBackToTheDefaultSkin) {
    Profile().currentHiderId = "hider_Zebra";
    Profile().currentSeekerId = "seeker_Nobody";
    const int problems = Log::ProblemCount();
    Flow().OnGameEnd();
    Flow().isReplay = true;
    Flow().ClearLevel();
    Flow().LoadLevel();
    ASSERT_EQ(Roster().hiders.size(), 6u);
    for (auto& h : Roster().hiders) EXPECT_EQ(h->id, "hider_A");
    ASSERT_TRUE(Roster().seeker);
    EXPECT_EQ(TheSeeker().id, "seeker_F");
    EXPECT_GE(Log::ProblemCount(), problems + 2);
}

TEST_F(GameFlowTest, TimesOfAMinuteOrMoreReadAsMinutesAndSeconds) {
    EXPECT_EQ(GameFlow::FormatTime(45.0f), "45s");
    EXPECT_EQ(GameFlow::FormatTime(60.0f), "1:00");
    EXPECT_EQ(GameFlow::FormatTime(75.0f), "1:15");
    EXPECT_EQ(GameFlow::FormatTime(605.0f), "10:05");
}

}  // namespace
}  // namespace hideout

namespace hideout {
namespace {

TEST_F(GameFlowTest, CoinAndSkinChangesBetweenPlaysAreSavedAtOnce) {
    Profile().coin += 100;  // the shop's advertisement reward
    StepFrames(1);
    auto stored = StoredProfile();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->coin, Profile().coin);
    Profile().currentHiderId = "hider_C";
    StepFrames(1);
    stored = StoredProfile();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->currentHiderId, "hider_C");
}

}  // namespace
}  // namespace hideout

namespace hideout {
namespace {

// The "booster" lines of the trace as "kind target source phase".
std::vector<std::string> BoosterLines() {
    std::vector<std::string> out;
    for (const std::string& line : Trace::Lines()) {
        const auto j = nlohmann::json::parse(line);
        if (j["event"] == "booster")
            out.push_back(Str(j["kind"].get<std::string>(), " ", j["target"].get<std::string>(), " ",
                              j["source"].get<std::string>(), " ", j["phase"].get<std::string>()));
    }
    return out;
}

class FlowBoosters : public GameFlowTest {
protected:
    void SetUp() override {
        Trace::KeepInMemory(true);
        Trace::ClearMemory();
        GameFlowTest::SetUp();
    }
    void TearDown() override {
        GameFlowTest::TearDown();
        Trace::KeepInMemory(false);
        Trace::ClearMemory();
    }
    bool WallsStopThePlayer() {
        const int player = W().layers.NameToLayer("Player"), wall = W().layers.NameToLayer("Wall");
        return !Physics::Get(W()).GetIgnoreLayerCollision(player, wall);
    }
    void SetAllThree() {
        for (BoosterKind kind : kBoosterKinds) Flow().boosters.Grant(kind);
    }
    // Catches are the test's, but the player's hider stays catchable so that the invisibility
    // booster shows; steps past the characters' set-up, half a second into the play.
    void RunThroughSetUp() {
        TakeOverCatches();
        HiderAt(0).canBeCaught = true;
        StepSeconds(0.6);
    }
};

TEST_F(FlowBoosters, ARewardedHidePlayGivesSpeedThenPassThroughThenInvisibilityAtTheCountdownsEnd) {
    SetAllThree();
    // The lose screen's booster buttons set a flag and replay; the play starts a second later.
    Flow().OnReplayLevelWithBooster();
    EXPECT_TRUE(BoosterLines().empty());
    StepSeconds(1.0);
    ASSERT_TRUE(Flow().Play().IsPlaying());
    RunThroughSetUp();
    EXPECT_TRUE(BoosterLines().empty()) << "the set-up leaves the boosters for the countdown's end";
    EXPECT_TRUE(HiderAt(0).canBeCaught);
    ASSERT_TRUE(StepUntil([&] { return Flow().Play().IsClockRunning(); }, 6.0));
    const std::string player = HiderAt(0).GetGameObject()->name;
    EXPECT_EQ(BoosterLines(),
              (std::vector<std::string>{"speed " + player + " reward start", "ignore_wall " + player + " reward start",
                                        "invisible " + player + " reward start"}));
    EXPECT_FALSE(Flow().boosters.Any()) << "each grant is used up";
    EXPECT_FALSE(WallsStopThePlayer());
    EXPECT_FALSE(HiderAt(0).canBeCaught);
    // The invisibility the player watched an advertisement for lasts its whole time against the
    // running seeker.
    StepSeconds(4.5);
    EXPECT_FALSE(HiderAt(0).canBeCaught);
    StepSeconds(0.7);
    EXPECT_TRUE(HiderAt(0).canBeCaught);

    // A level clear in the middle of all three: walls stop the next level's player again.
    Flow().OnGameEnd();
    Flow().isReplay = true;
    Flow().ClearLevel();
    Flow().LoadLevel();
    EXPECT_TRUE(WallsStopThePlayer());
    Flow().OnPlayModeHide();
    RunThroughSetUp();
    EXPECT_TRUE(HiderAt(0).canBeCaught);
    StepSeconds(6.0);
    EXPECT_TRUE(WallsStopThePlayer());
    EXPECT_EQ(BoosterLines().size(), 6u)
        << "the clear ends each booster once, none ends again after it, and a play without flags has none";
}

TEST_F(FlowBoosters, SeekModeGivesTheSeekerSpeedAndPassThroughAtTheCountdownsEndAndKeepsInvisibility) {
    SetAllThree();
    Flow().OnPlayModeSeek();
    TakeOverCatches();
    StepSeconds(5.0);
    EXPECT_TRUE(BoosterLines().empty()) << "nothing before the seeker starts";
    ASSERT_TRUE(StepUntil([&] { return Flow().Play().IsClockRunning(); }, 1.0));
    StepFrames(1);
    const std::string seeker = TheSeeker().GetGameObject()->name;
    EXPECT_EQ(BoosterLines(), (std::vector<std::string>{"ignore_wall " + seeker + " reward start",
                                                        "speed " + seeker + " reward start"}));
    EXPECT_TRUE(Flow().boosters.IsGranted(BoosterKind::Invisible)) << "invisibility waits for a hide-mode play";

    // The pass-through wears off on its own, and the next hide-mode play makes the player's hider
    // invisible.
    StepSeconds(IgnoreWall::Instance()->duration + 0.1);
    EXPECT_TRUE(WallsStopThePlayer());
    EXPECT_EQ(BoosterLines().back(), "ignore_wall " + seeker + " reward end");
    Flow().OnReplay();
    StepFrames(1);
    Flow().OnPlayModeHide();
    RunThroughSetUp();
    ASSERT_TRUE(StepUntil([&] { return Flow().Play().IsClockRunning(); }, 6.0));
    EXPECT_FALSE(Flow().boosters.IsGranted(BoosterKind::Invisible));
    EXPECT_FALSE(HiderAt(0).canBeCaught);
    EXPECT_EQ(BoosterLines().back(), "invisible " + HiderAt(0).GetGameObject()->name + " reward start");
}

}  // namespace
}  // namespace hideout
