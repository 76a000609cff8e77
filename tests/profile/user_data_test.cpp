/*
 * Checks how the player's profile is loaded, repaired, counted and saved. The profile lives in
 * static members of UserData and is stored as JSON text under one key of GamePrefs, so the tests
 * either write that text and load it, or save and read it back. A replaceable clock and a
 * simulated restart on the same data directory let session and day counts be followed over several
 * runs. The last test drives saving through ProfilePersistence and the application's pause and
 * quit events.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "game/profile/game_prefs.h"
#include "game/profile/profile_persistence.h"
#include "game/profile/user_data.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

constexpr std::time_t kDay = 24 * 3600;
constexpr std::time_t kNoon = 1798977600;  // 2027-01-03 12:00:00 UTC

// The profile and its clock are static, so they outlive a test unless they are reset. The replaced
// clock reads the member now through this, so TearDown must put the real clock back before the
// fixture is gone.
class UserDataTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        UserData::Unload();
        now = kNoon;
        UserData::utcNow = [this] { return now; };
    }
    void TearDown() override {
        UserData::Unload();
        UserData::utcNow = [] { return std::time(nullptr); };
        TestWorld::TearDown();
    }
    // Ends this run and starts the next one on the same data directory.
    void NextRun() {
        // Calls the base class steps, not this fixture's own: its SetUp would set now back to
        // kNoon, and its TearDown would restore the real clock. A time chosen by the test
        // therefore holds in the new run.
        UserData::Unload();
        TestWorld::TearDown();
        TestWorld::SetUp();
    }
    // Plants profile text as an earlier run would have left it. Call it before Load, which does
    // not read again once a profile is loaded.
    void Store(const std::string& text) {
        GamePrefs::Get(W()).SetString("user_data", text);
        GamePrefs::Get(W()).Save();
    }
    std::time_t now = kNoon;
};

TEST_F(UserDataTest, AFirstRunStartsANewProfileWithTheDefaultSkins) {
    // True means a new profile was started, as the damaged profile test also expects; a repeated
    // call gives false.
    EXPECT_TRUE(UserData::Load(false));
    const UserData& u = *UserData::current;
    EXPECT_EQ(u.level, 1);
    EXPECT_EQ(u.coin, 0);
    EXPECT_EQ(u.session, 1);
    EXPECT_EQ(u.dayActive, 1);
    EXPECT_EQ(u.name, "Me");
    EXPECT_EQ(u.currentHiderId, "hider_A");
    EXPECT_EQ(u.currentSeekerId, "seeker_F");
    EXPECT_EQ(u.unlockCharacterIds, (std::vector<std::string>{"hider_A", "seeker_F"}));
    EXPECT_FALSE(u.isDifferentDayFromLastSession);
    // Loading again in the same run changes nothing.
    EXPECT_FALSE(UserData::Load(false));
    EXPECT_EQ(UserData::current->session, 1);
}

TEST_F(UserDataTest, LaterRunsCountSessionsAndDistinctUtcDays) {
    UserData::Load(false);
    // Saving records the time of this run, which the next Load compares with its own date.
    UserData::Save();

    now = kNoon + 3600;  // same UTC date
    NextRun();
    UserData::Load(false);
    EXPECT_EQ(UserData::current->session, 2);
    EXPECT_EQ(UserData::current->dayActive, 1);
    EXPECT_FALSE(UserData::current->isDifferentDayFromLastSession);
    UserData::Save();

    now = kNoon + 12 * 3600 - 1;  // 23:59:59, still the same date
    NextRun();
    UserData::Load(false);
    EXPECT_EQ(UserData::current->dayActive, 1);
    UserData::Save();

    now = kNoon + kDay * 5;  // a later date, whatever the distance
    NextRun();
    UserData::Load(false);
    // The third run counted as well, which makes this the fourth session, while only two different
    // dates have been seen.
    EXPECT_EQ(UserData::current->session, 4);
    EXPECT_EQ(UserData::current->dayActive, 2);
    EXPECT_TRUE(UserData::current->isDifferentDayFromLastSession);
    UserData::Save();

    now = kNoon - kDay;  // the clock went back: another date still counts
    NextRun();
    UserData::Load(false);
    // Dates are compared for being different, not later, so one day before kNoon adds to the
    // count.
    EXPECT_EQ(UserData::current->dayActive, 3);
}

TEST_F(UserDataTest, OnlyTheMissingDefaultSkinIsRestoredAndSelected) {
    // The stored unlock list has hider_A but lacks seeker_F, so only the seeker side needs repair.
    Store(R"({"level": 9, "currentHiderId": "hider_C", "currentSeekerId": "seeker_B",
              "unlockCharacterIds": ["hider_A", "hider_C", "seeker_B"], "lastActiveTime": "2027-01-01 08:00:00",
              "dayActive": 4, "session": 10})");
    UserData::Load(false);
    const UserData& u = *UserData::current;
    EXPECT_EQ(u.level, 9);
    EXPECT_EQ(u.currentHiderId, "hider_C");
    // Adding the missing default also selects it, in place of seeker_B, which stays unlocked.
    // hider_C stays selected because hider_A was already there.
    EXPECT_EQ(u.currentSeekerId, "seeker_F");
    EXPECT_EQ(u.unlockCharacterIds, (std::vector<std::string>{"hider_A", "hider_C", "seeker_B", "seeker_F"}));
    EXPECT_EQ(u.session, 11);
    // The last active date, 2027-01-01, differs from the clock's 2027-01-03, so 4 becomes 5, and
    // the session goes from 10 to 11.
    EXPECT_EQ(u.dayActive, 5);
}

TEST_F(UserDataTest, ASkinIdNoTemplateHasIsKeptAsStored) {
    // Both default skins are listed, so no repair runs that could change the selection.
    Store(R"({"currentHiderId": "hider_gone", "unlockCharacterIds": ["hider_A", "seeker_F", "hider_gone"]})");
    UserData::Load(false);
    EXPECT_EQ(UserData::current->currentHiderId, "hider_gone");
    EXPECT_EQ(UserData::current->unlockCharacterIds.size(), 3u);
}

TEST_F(UserDataTest, SaveBeforeAnyLoadDoesNothing) {
    EXPECT_FALSE(UserData::Save());
    // Not even an empty entry may be written, as it would be taken for a stored profile later.
    EXPECT_FALSE(GamePrefs::Get(W()).HasKey("user_data"));
}

TEST_F(UserDataTest, SaveWritesTheStoredMembersInOrderToThePreferencesFile) {
    UserData::Load(false);
    UserData::current->coin = 250;
    ASSERT_TRUE(UserData::Save());
    std::ifstream in(dataDir_.File("prefs.json"));
    // ordered_json keeps members in the order of the file; the plain json type would sort them and
    // hide a change of order.
    const auto prefs = nlohmann::ordered_json::parse(in);
    // The profile is a string inside the preferences, itself holding JSON, so it needs a second
    // parse.
    const auto stored = nlohmann::ordered_json::parse(prefs["user_data"].get<std::string>());
    std::vector<std::string> keys;
    for (auto it = stored.begin(); it != stored.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"activeCount", "name", "level", "coin", "dayActive", "session", "fullAdsCount",
                                        "rewardAdsCount", "removedAds", "rated", "lastActiveTime", "currentHiderId",
                                        "currentSeekerId", "unlockCharacterIds", "rewardedAdCounters", "tempData"}));
    EXPECT_EQ(stored["coin"], 250);
    EXPECT_EQ(stored["lastActiveTime"], "2027-01-03 12:00:00");
    EXPECT_TRUE(stored["tempData"]["eventLoggedDayActive"].is_array());
}

TEST_F(UserDataTest, LoadSaveLoadGivesTheSameText) {
    UserData::Load(false);
    UserData& u = *UserData::current;
    u.coin = 1234;
    u.rated = true;
    // Quotes and a non-ASCII letter check that escaping survives the round trip.
    u.name = "Zoë \"quoted\"";
    u.rewardedAdCounters = {{"spin", 3}, {"skip", 1}};
    u.dailyEventLog.eventLoggedDayActive = {1, 2, 5};
    UserData::Save();
    const std::string first = GamePrefs::Get(W()).GetString("user_data");
    auto parsed = UserData::FromJsonText(first);
    ASSERT_TRUE(parsed);
    // Comparing whole texts covers every stored member at once, including their order.
    EXPECT_EQ(parsed->ToJsonText(), first);
    EXPECT_EQ(parsed->rewardedAdCounters, u.rewardedAdCounters);

    // The clock does not move, so the new run is on the same date and only the session count
    // changes.
    NextRun();
    UserData::Load(false);
    UserData::current->session -= 1;  // undo this run's bookkeeping; the rest must match exactly
    EXPECT_EQ(UserData::current->ToJsonText(), first);
}

TEST_F(UserDataTest, ADamagedProfileIsKeptAsideAndAFreshOneStarts) {
    // The text breaks off before the value of coin, so it is not valid JSON. Level 12 must not be
    // carried over, which the check for level 1 shows.
    const std::string bad = R"({"level": 12, "coin": )";
    Store(bad);
    const int problems = Log::ProblemCount();
    EXPECT_TRUE(UserData::Load(false));
    EXPECT_GT(Log::ProblemCount(), problems);
    EXPECT_EQ(UserData::current->level, 1);
    EXPECT_EQ(UserData::current->session, 1);
    // The damaged text is kept twice, under a preferences key and in a file of its own, byte for
    // byte.
    EXPECT_EQ(GamePrefs::Get(W()).GetString("user_data_bad"), bad);
    std::ifstream in(dataDir_.File("user_data.bad"));
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, bad);
    // The copy survives the fresh profile's first save.
    UserData::Save();
    // Starting a new run makes the preferences come from disk again, which shows the copy was
    // saved and not just held in memory.
    NextRun();
    EXPECT_EQ(GamePrefs::Get(W()).GetString("user_data_bad"), bad);
}

TEST_F(UserDataTest, MembersOfTheWrongTypeKeepTheirDefaultsAndTheTextIsKeptAside) {
    // Valid JSON with three wrong parts: text for coin, a number for the flag rated, and a number
    // in the list of ids.
    const std::string text = R"({"level": 7, "coin": "lots", "rated": 1, "unlockCharacterIds": ["hider_A", 5]})";
    Store(text);
    UserData::Load(false);
    EXPECT_EQ(UserData::current->level, 7);
    EXPECT_EQ(UserData::current->coin, 0);
    EXPECT_FALSE(UserData::current->rated);
    // Bad entries are dropped one by one: 5 goes, hider_A stays, and the missing seeker_F is then
    // added as for any other profile.
    EXPECT_EQ(UserData::current->unlockCharacterIds, (std::vector<std::string>{"hider_A", "seeker_F"}));
    // The whole text is set aside although level was read from it, so the values that were refused
    // are not lost.
    EXPECT_EQ(GamePrefs::Get(W()).GetString("user_data_bad"), text);
}

TEST(UserDataTime, OnlyValidDateTimeTextParses) {
    std::time_t t = 0;
    EXPECT_TRUE(UserData::ParseUtc("2027-01-03 12:00:00", &t));
    EXPECT_EQ(t, kNoon);
    EXPECT_EQ(UserData::FormatUtc(kNoon), "2027-01-03 12:00:00");
    // The format must match from end to end: a missing seconds part or a trailing Z is refused,
    // and so are dates that do not exist, such as 30 February or month 13.
    for (const char* bad : {"", "garbage", "2027-02-30 10:00:00", "2027-01-03 12:00", "2027-01-03 12:00:00Z",
                            "2027-13-01 00:00:00", "1/3/2027 12:00:00 PM"})
        EXPECT_FALSE(UserData::ParseUtc(bad, &t)) << bad;
}

TEST_F(UserDataTest, TheHandlerSavesOnPauseAndQuitButNotOnResume) {
    Trace::KeepInMemory(true);
    Trace::ClearMemory();
    auto* go = Create("Persistence");
    auto* handler = go->AddComponent<ProfilePersistence>();
    // Adding the component is enough to load the profile; the test never calls Load itself.
    ASSERT_TRUE(UserData::isLoaded);
    EXPECT_EQ(handler->userData, UserData::current.get());
    UserData::current->coin = 5;
    // False stands for resuming, so nothing may have been stored yet.
    W().SendApplicationPause(false);
    EXPECT_FALSE(GamePrefs::Get(W()).HasKey("user_data"));
    W().SendApplicationPause(true);
    // Looks for the member in the stored text, which is written without spaces. Changing coin
    // between the two events shows that each one saved anew.
    EXPECT_NE(GamePrefs::Get(W()).GetString("user_data").find("\"coin\":5"), std::string::npos);
    UserData::current->coin = 6;
    W().SendApplicationQuit();
    EXPECT_NE(GamePrefs::Get(W()).GetString("user_data").find("\"coin\":6"), std::string::npos);
    std::vector<std::string> saves;
    for (const std::string& line : Trace::Lines())
        if (auto j = nlohmann::json::parse(line); j["event"] == "profile_saved") saves.push_back(j["why"]);
    // Exactly two saves, each with its reason, so the resume left no trace of one either.
    EXPECT_EQ(saves, (std::vector<std::string>{"the application pausing", "the application quitting"}));
    Trace::KeepInMemory(false);
    Trace::ClearMemory();

    auto* second = Create("Persistence2");
    second->AddComponent<ProfilePersistence>();
    // A second handler in the same world removes its own object at once. The session count stays
    // at 1, so the profile was not loaded again.
    EXPECT_FALSE(second->IsAlive());
    EXPECT_EQ(UserData::current->session, 1);
}

}  // namespace
}  // namespace hideout::test
