// Damaged and hostile files from outside the program, one table of them. A player first earns a
// profile (level 5, 1,234 coins, a bought skin); then one outside file is damaged or made hostile
// and the whole game starts on it, as the program does. Every row must end the same way: no
// crash or sanitizer stop, a log line naming the file, nothing earned lost, and a level played
// to a win and on to the next start screen.
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "game/entry/game_entry.h"
#include "game/entry/game_options.h"
#include "misbehave/misbehave_fixture.h"
#include "support/unreadable_file.h"

namespace hideout::test {
namespace {

namespace fs = std::filesystem;

constexpr int kEarnedLevel = 5;
constexpr int kEarnedCoins = 1234;

std::string Deep(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The earned profile as a stored text, with the members of `changes` set to other values.
std::string ProfileText(const char* changes = "{}") {
    auto p = nlohmann::ordered_json::parse(
        R"({"level": 5, "coin": 1234, "currentHiderId": "hider_B", "unlockCharacterIds": ["hider_A", "seeker_F", "hider_B"]})");
    const auto changed = nlohmann::ordered_json::parse(changes);
    for (const auto& [key, value] : changed.items()) p[key] = value;
    return p.dump();
}

class HostileInput;

struct HostileCase {
    const char* name;
    // Damages the files after the profile was earned and before the game starts.
    std::function<void(HostileInput&)> damage;
    const char* logged;  // part of a log line that names the file and says what was done
    int coins = kEarnedCoins;
    int level = kEarnedLevel;
    // Plays from the start screen and returns on it; empty: a win, then next.
    std::function<void(HostileInput&)> play;
};

class HostileInput : public MisbehaveGame {
public:
    // What the rows' own plays use.
    using MisbehaveGame::Flow;
    using MisbehaveGame::fullScreenAds_;
    using MisbehaveGame::Logged;
    using MisbehaveGame::OnStartScreen;
    using MisbehaveGame::PlayToWin;
    using MisbehaveGame::Profile;
    using MisbehaveGame::StepUntil;
    using MisbehaveGame::Tap;
    using MisbehaveGame::Wait;
    void TearDown() override {
        Trace::Close();
        MisbehaveGame::TearDown();
    }

    // The profile a player earned, stored twice so the backup holds it as well.
    void Earn() {
        UserData::Load();
        UserData& p = *UserData::current;
        p.level = kEarnedLevel;
        p.coin = kEarnedCoins;
        p.unlockCharacterIds = {"hider_A", "seeker_F", "hider_B"};
        p.currentHiderId = "hider_B";
        ASSERT_TRUE(UserData::Save());
        ASSERT_TRUE(UserData::Save());
        TestWorld::TearDown();
        ResetStatics();
    }

    // Starts the game the way the program does, on whatever the files now hold.
    void Start() {
        TestWorld::SetUp();
        W().screen.width = 540;
        W().screen.height = 960;
        W().time.fixedDeltaTime = 0.05f;
        Log::OpenFile(dataDir_.File("test.log"));
        options.app.headless = true;
        StartGame(W(), options);
        refs_.flow = W().FindObjectOfType<GameFlow>();
        ASSERT_NE(refs_.flow, nullptr);
    }

    void Write(const std::string& name, const std::string& text) { WriteData(name, text); }
    std::string Data(const std::string& name) const { return dataDir_.File(name); }
    // Replaces the stored profile text, leaving the rest of the preferences as they are.
    void StoreProfile(const std::string& text) {
        auto prefs = nlohmann::ordered_json::parse(ReadAll(Data("prefs.json")));
        prefs[UserData::kPrefsKey] = text;
        Write("prefs.json", prefs.dump());
    }
    // A copy of the shipped content whose level `file` holds `text` instead.
    void ReplaceLevel(const std::string& file, const std::string& text) {
        const fs::path shipped = HIDEOUT_CONTENT_DIR;
        for (const auto& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != "levels")
                fs::create_directory_symlink(entry.path(), fs::path(content_.Path()) / entry.path().filename());
        fs::create_directory(content_.File("levels"));
        for (const auto& entry : fs::directory_iterator(shipped / "levels"))
            fs::copy_file(entry.path(), fs::path(content_.File("levels")) / entry.path().filename());
        std::ofstream(content_.File("levels/" + file), std::ios::binary | std::ios::trunc) << text;
        contentDir_ = content_.Path();
    }

    // From the start screen: a win in seek mode (coins for every catch), then next.
    void WinAndNext(double beforeNext = 0.5) {
        PlayToWin();
        if (HasFatalFailure()) return;
        Wait(beforeNext);
        ASSERT_TRUE(Tap("WinNext"));
        ASSERT_TRUE(StepUntil([&] { return OnStartScreen() || RateOpen(); }, 120.0)) << "stuck after next";
        if (RateOpen()) {
            Wait(0.6);
            ASSERT_TRUE(Tap("RateClose") || Tap("RateSubmit"));
        }
        ASSERT_TRUE(StepUntil([&] { return OnStartScreen(); }, 30.0)) << "no start screen after next";
    }

    size_t LongestLogLine() {
        std::istringstream in(LogText());
        size_t longest = 0;
        for (std::string line; std::getline(in, line);) longest = std::max(longest, line.size());
        return longest;
    }

    GameOptions options;
    TempDir content_;
    std::unique_ptr<UnreadableFile> locked_;
};

TEST_F(HostileInput, EveryOutsideFileDamagedOrHostileLeavesThePlayerAPlayableGameAndWhatTheyEarned) {
    const std::string deep = Deep(100000);  // 200 KB
    const std::string level06 = ReadAll(std::string(HIDEOUT_CONTENT_DIR) + "/levels/level_06.json");
    auto paintHog = [&] {
        // level 6 as shipped, with a hundred large paintable panels: about 4.7 GiB of textures.
        auto doc = nlohmann::ordered_json::parse(level06);
        auto panel = doc["paintables"][0];
        panel["textureSize"] = 2048;
        for (int i = 0; i < 99; ++i) doc["paintables"].push_back(panel);
        return doc.dump();
    };
    const HostileCase cases[] = {
        // --- prefs.json ---
        {"prefs.json nested 100,000 deep", [&](HostileInput& t) { t.Write("prefs.json", deep); },
         "prefs.json' is not a JSON object (nested deeper than the limit of 32"},
        {"prefs.json of 50 MB", [](HostileInput& t) { t.Write("prefs.json", std::string(50'000'000, ' ')); },
         "prefs.json' is not a JSON object (50000000 bytes, larger than the limit"},
        {"prefs.json without read permission",
         [](HostileInput& t) { t.locked_ = std::make_unique<UnreadableFile>(t.Data("prefs.json")); },
         "prefs.json' (Permission denied); it is left as it is"},
        // --- the profile text under "user_data" ---
        {"profile with a skin id nested 100,000 deep",
         [&](HostileInput& t) { t.StoreProfile(R"({"coin": 1234, "unlockCharacterIds": ["hider_A", )" + deep + "]}"); },
         "\"user_data\" is damaged (not a JSON object (nested deeper than the limit of 32", 0, 1},
        {"profile coins at the 32-bit maximum", [](HostileInput& t) { t.StoreProfile(ProfileText(R"({"coin": 2147483647})")); },
         nullptr, INT_MAX},
        {"profile coins past the 32-bit range",
         [](HostileInput& t) { t.StoreProfile(ProfileText(R"({"coin": 3000000000})")); },
         "\"coin\" 3000000000 is above 2147483647; 2147483647 used", INT_MAX},
        {"profile level at the 32-bit maximum",
         [](HostileInput& t) { t.StoreProfile(ProfileText(R"({"level": 2147483647})")); }, nullptr, kEarnedCoins,
         INT_MAX},
        {"profile numbers below their range",
         [](HostileInput& t) {
             t.StoreProfile(ProfileText(
                 R"({"level": -3, "coin": -50, "session": -7, "dayActive": -1, "fullAdsCount": -2, "rewardAdsCount": -9})"));
         },
         "\"level\" -3 is below 1; 1 used", 0, 1},
        {"profile counters at the 32-bit maximum",
         [](HostileInput& t) {
             t.StoreProfile(ProfileText(
                 R"({"session": 2147483647, "dayActive": 2147483647, "fullAdsCount": 2147483647, "rewardAdsCount": 2147483647})"));
         },
         nullptr, kEarnedCoins, kEarnedLevel,
         [](HostileInput& t) {
             // One interstitial and one rewarded advertisement, each counted at the maximum.
             t.PlayToWin();
             ASSERT_TRUE(t.Tap("WinSpin"));
             t.Wait(8.0);
             t.Wait(31.0);
             ASSERT_TRUE(t.Tap("WinNext"));
             ASSERT_TRUE(t.StepUntil([&] { return t.OnStartScreen(); }, 60.0));
             EXPECT_EQ(t.fullScreenAds_, 2);
             EXPECT_EQ(t.Profile().session, INT_MAX);
             EXPECT_EQ(t.Profile().fullAdsCount, INT_MAX);
             EXPECT_EQ(t.Profile().rewardAdsCount, INT_MAX);
         }},
        {"profile stored as a JSON object instead of a text",
         [](HostileInput& t) {
             auto prefs = nlohmann::ordered_json::parse(ReadAll(t.Data("prefs.json")));
             prefs[UserData::kPrefsKey] = nlohmann::ordered_json::parse(ProfileText());
             t.Write("prefs.json", prefs.dump());
         },
         "stored as an object of 4 members, not as a text; what it holds is read"},
        {"profile name of 3 MB", [](HostileInput& t) {
             auto p = nlohmann::ordered_json::parse(ProfileText());
             p["name"] = std::string(3'000'000, 'n');
             t.StoreProfile(p.dump());
         },
         "\"name\" is 3000000 bytes long; cut to 256"},
        {"profile with 100,000 unlocked skins",
         [](HostileInput& t) {
             std::string ids = "\"hider_B\"";
             for (int i = 0; i < 100000; ++i) ids += ", \"x" + std::to_string(i) + "\"";
             t.StoreProfile(R"({"level": 5, "coin": 1234, "unlockCharacterIds": [)" + ids + "]}");
         },
         "\"unlockCharacterIds\" holds 100001 entries; only the first 1024 are read"},
        // --- level files ---
        {"a level file nested 100,000 deep", [&](HostileInput& t) { t.ReplaceLevel("level_03.json", deep); },
         "level_03.json: (document): not valid JSON (nested deeper than the limit of 32"},
        {"a valid-looking level asking for gigabytes of paint textures",
         [&](HostileInput& t) { t.ReplaceLevel("level_06.json", paintHog()); },
         "level_06.json: paintables: their textures would take 4755 MiB, more than the budget of 64 MiB",
         kEarnedCoins, kEarnedLevel,
         [](HostileInput& t) {
             // Left out before a window's driver is asked for its textures; level 6 is the next.
             EXPECT_EQ(t.Flow().levelTemplates.size(), 11u);
             t.WinAndNext();
         }},
        // --- deployment settings ---
        {"deployment settings nested 100,000 deep",
         [&](HostileInput& t) {
             t.Write("deployment.json", R"({"adServiceKey": )" + deep + "}");
             t.options.deployment = t.Data("deployment.json");
         },
         "deployment.json: cannot be read (200018 bytes, larger than the limit of 65536)"},
        // --- remote configuration ---
        {"remote value nested 100,000 deep",
         [&](HostileInput& t) { t.Write("remote_config.json", R"({"interstitialAds_Interval": )" + deep + "}"); },
         "remote_config.json: not a JSON object (nested deeper than the limit of 32"},
        {"remote_config.json of 50 MB",
         [](HostileInput& t) {
             t.Write("remote_config.json", R"({"levelRateData": ")" + std::string(50'000'000, '7') + "\"}");
         },
         "remote_config.json: cannot be read (50000021 bytes, larger than the limit of 1048576)"},
        {"remote text of 100 KB",
         [](HostileInput& t) {
             t.Write("remote_config.json", R"({"levelRateData": ")" + std::string(100'000, '7') + "\"}");
         },
         "\"levelRateData\" is \"7777", kEarnedCoins, kEarnedLevel,
         [](HostileInput& t) {
             t.WinAndNext();
             EXPECT_LT(fs::file_size(t.Data("prefs.json")), 8192u) << "the huge value was cached";
         }},
        {"remote values out of range",
         [](HostileInput& t) {
             t.Write("remote_config.json",
                     R"({"interstitialAds_Interval": -5, "interstitialAds_MinLevel": -3, "taichi_Threshold": 1e300})");
         },
         "taichi_Threshold = 1e+300 is outside 0..1e+06; 1e+06 used", kEarnedCoins, kEarnedLevel,
         [](HostileInput& t) {
             t.Wait(2.0);  // the fetch completes
             EXPECT_EQ(RemoteConfigControl::interstitialInterval, 0);
             EXPECT_EQ(RemoteConfigControl::interstitialMinLevel, 1);
             EXPECT_TRUE(t.Logged("interstitialAds_Interval = -5 is outside 0..2147483647; 0 used"));
             t.WinAndNext();
         }},
        // --- ad network ---
        {"ad network value nested 100,000 deep",
         [&](HostileInput& t) { t.Write("ad_network.json", R"({"fillRate": )" + deep + "}"); },
         "ad_network.json: cannot be read (200014 bytes, larger than the limit of 65536)"},
        {"an advertisement days long", [](HostileInput& t) { t.Write("ad_network.json", R"({"adLengthSeconds": 259200})"); },
         "its close is offered at 60 s", kEarnedCoins, kEarnedLevel,
         [](HostileInput& t) {
             t.WinAndNext(31.0);  // past the first interval: next shows an interstitial
             EXPECT_EQ(t.fullScreenAds_, 1);
         }},
        // --- analytics settings ---
        {"analytics settings nested 100,000 deep",
         [&](HostileInput& t) { t.Write("analytics.json", R"({"failInit": )" + deep + "}"); },
         "analytics.json: cannot be read (200014 bytes, larger than the limit of 65536)"},
        // --- input script and trace file ---
        {"input script of 5 MB",
         [](HostileInput& t) {
             t.Write("big.script", "at " + std::string(5'000'000, '9') + "x tap WinNext\n");
             t.options.inputScript = t.Data("big.script");
         },
         "big.script' (5000017 bytes, larger than the limit of 1048576)"},
        {"input script of 50,000 bad lines",
         [](HostileInput& t) {
             std::string text;
             for (int i = 0; i < 50000; ++i) text += "at soon tap " + std::to_string(i) + "\n";
             t.Write("bad.script", text);
             t.options.inputScript = t.Data("bad.script");
         },
         "bad.script: 49900 more lines with problems were skipped"},
        {"trace file on a full disk", [](HostileInput& t) { t.options.app.trace = "/dev/full"; },
         "Cannot write the trace file '/dev/full': No space left on device"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        contentDir_.clear();
        for (const auto& entry : fs::directory_iterator(content_.Path())) fs::remove_all(entry);
        options = GameOptions{};
        locked_.reset();
        Fresh();
        Earn();
        c.damage(*this);
        if (locked_) {
            ASSERT_TRUE(locked_->Holds()) << "the test could not take read permission from prefs.json";
        }
        Start();
        ASSERT_TRUE(StepUntil([&] { return OnStartScreen(); }, 20.0)) << "no playable start screen";
        EXPECT_EQ(Coins(), c.coins) << "coins";
        EXPECT_EQ(Profile().level, c.level) << "level";
        const auto& skins = Profile().unlockCharacterIds;
        if (c.coins == kEarnedCoins) {
            EXPECT_NE(std::find(skins.begin(), skins.end(), "hider_B"), skins.end()) << "the bought skin";
        }

        const int coinsBefore = Coins();
        if (c.play)
            c.play(*this);
        else
            WinAndNext();
        if (HasFatalFailure()) return;
        if (c.logged) {
            EXPECT_TRUE(Logged(c.logged)) << "the log does not say: " << c.logged;
        }
        EXPECT_GE(Coins(), coinsBefore) << "coins lost in play";
        EXPECT_LE(LongestLogLine(), Log::kMaxLineBytes + 64) << "a log line repeats outside data whole";
        if (locked_) {
            // Nothing was written over the file that could not be read, and it was not moved.
            locked_.reset();
            EXPECT_FALSE(fs::exists(Data("prefs.json.bad")));
            auto kept = UserData::FromJsonText(
                nlohmann::ordered_json::parse(ReadAll(Data("prefs.json")))[UserData::kPrefsKey].get<std::string>());
            ASSERT_NE(kept, nullptr);
            EXPECT_EQ(kept->coin, kEarnedCoins);
        } else {
            // What the player has now is what is stored.
            auto stored = StoredProfile();
            ASSERT_NE(stored, nullptr) << "no readable stored profile";
            EXPECT_EQ(stored->coin, Coins());
            EXPECT_EQ(stored->level, Profile().level);
        }
        Shutdown();
    }
}

}  // namespace
}  // namespace hideout::test
