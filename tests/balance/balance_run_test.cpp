// Balance runs: a few real level plays of the first level with the bot as the player, checked
// against the game's own rules, and the same seed repeating a play exactly.
#include <gtest/gtest.h>

#include "game/balance/balance_run.h"
#include "game/characters/player_controller.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

BalancePlayResult Play(GameMode mode, uint64_t seed, const TempDir& dir) {
    BalancePlayConfig c;
    c.level = 1;
    c.mode = mode;
    c.seed = seed;
    c.dataDir = dir.File("play");
    return RunBalancePlay(c);
}

void ExpectConsistent(const BalancePlayResult& r) {
    SCOPED_TRACE(BalanceResultToLine(r));
    ASSERT_TRUE(r.finished) << "the play reached an outcome";
    EXPECT_GT(r.duration, 0.0f);
    EXPECT_GE(r.catches, 0);
    EXPECT_LE(r.catches, 6);
    EXPECT_GE(r.rescues, 0);
    if (r.catches > 0) {
        EXPECT_GE(r.firstCatch, 0.0f) << "hiders caught at the end, so there was a first catch";
    }
    if (r.firstCatch >= 0.0f) {
        EXPECT_LE(r.firstCatch, r.duration + 0.25f + 1e-3f) << "the timer runs duration + 0.25 s";
    }
    if (r.mode == GameMode::Seek) {
        EXPECT_EQ(r.rescues, 0) << "only a hider the user steers rescues";
        ASSERT_GT(r.minCatches, 0);
        EXPECT_EQ(r.win, r.catches >= r.minCatches) << "seek mode is won by the level's minimum of catches";
    } else if (!r.win) {
        EXPECT_GE(r.catches, 1) << "a lost hide play ends with the user's hider caught";
        EXPECT_GE(r.firstCatch, 0.0f);
    }
}

TEST(BalanceRun, PlaysOfBothModesFollowTheRulesAndASeedRepeatsItsPlay) {
    TempDir dir;
    const BalancePlayResult hide = Play(GameMode::Hide, 1, dir);
    const BalancePlayResult seek = Play(GameMode::Seek, 1, dir);
    ExpectConsistent(hide);
    ExpectConsistent(seek);
    EXPECT_EQ(hide.mode, GameMode::Hide);
    EXPECT_EQ(seek.mode, GameMode::Seek);
    // Played again after other plays in the same process: nothing left over changes it.
    const BalancePlayResult again = Play(GameMode::Hide, 1, dir);
    EXPECT_EQ(BalanceResultToLine(again), BalanceResultToLine(hide));

    const std::vector<BalanceStats> rows = SummariseBalance({seek, hide, again});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].mode, GameMode::Hide) << "hide before seek";
    EXPECT_EQ(rows[0].plays, 2);
    EXPECT_EQ(rows[1].plays, 1);
    for (const BalanceStats& s : rows) {
        EXPECT_EQ(s.wins + s.losses + s.unfinished, s.plays);
        EXPECT_GE(s.WinRate(), 0.0);
        EXPECT_LE(s.WinRate(), 1.0);
        EXPECT_LE(s.MeanCatches(), 6.0);
        EXPECT_LE(s.MeanFirstCatch(), double(s.duration) + 0.25);
    }
    EXPECT_DOUBLE_EQ(rows[0].MeanCatches(), double(hide.catches));
    const std::string table = FormatBalanceTable(rows, true);
    EXPECT_NE(table.find("| 1 | hide |"), std::string::npos) << table;
    EXPECT_NE(table.find("| 1 | seek |"), std::string::npos) << table;
}

// A tuning run at another top speed sets the play joystick as the game does: at the game's own
// top speed it repeats the plain play exactly, and a faster one plays differently.
TEST(BalanceRun, ATopSpeedOverrideSetsThePlayJoystickAsTheGameDoes) {
    TempDir dir;
    BalancePlayConfig c;
    c.level = 1;
    c.mode = GameMode::Hide;
    c.seed = 3;
    c.dataDir = dir.File("play");
    const std::string plain = BalanceResultToLine(RunBalancePlay(c));
    c.topSpeed = PlayerController::kTopSpeed;
    EXPECT_EQ(BalanceResultToLine(RunBalancePlay(c)), plain);
    c.topSpeed = 8.0f;
    EXPECT_NE(BalanceResultToLine(RunBalancePlay(c)), plain);
}

TEST(BalanceRun, AResultLineReadsBackAsTheSameResultAndBadLinesAreRefused) {
    BalancePlayResult r;
    r.level = 7;
    r.mode = GameMode::Seek;
    r.seed = 123456789012345ull;
    r.finished = true;
    r.win = true;
    r.catches = 5;
    r.rescues = 0;
    r.firstCatch = 3.25f;
    r.duration = 35.0f;
    r.minCatches = 5;
    BalancePlayResult back;
    ASSERT_TRUE(BalanceResultFromLine(BalanceResultToLine(r), back));
    EXPECT_EQ(BalanceResultToLine(back), BalanceResultToLine(r));
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.mode, GameMode::Seek);
    EXPECT_FALSE(BalanceResultFromLine("", back));
    EXPECT_FALSE(BalanceResultFromLine("7 1 12 1", back));
}

}  // namespace
}  // namespace hideout::test
