/*
 * Checks that the preferences store keeps its values through reloads, damaged or unreadable files,
 * and a process killed in the middle of a save. A save keeps the previous file as ".bak", and
 * loading moves a damaged file to ".bad" and falls back to the backup if there is one. Tests
 * prepare these files directly on disk, then build a new Preferences on the same path, because
 * loading happens in the constructor. Inner scopes end one store before the next one reads the
 * file.
 */
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "support/test_world.h"
#include "support/unreadable_file.h"

namespace hideout::test {
namespace {

// Replaces the file without going through Preferences, to plant damaged content. The temporary
// stream closes at the end of the statement, so the text is in the file before the function
// returns.
void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class PreferencesTest : public ::testing::Test {
protected:
    TempDir dir;
    // Initialised from dir, so it has to be declared after it.
    std::string path = dir.File("prefs.json");
};

TEST_F(PreferencesTest, ValuesAndTheirTypesSurviveAReload) {
    {
        Preferences p(path);
        p.SetString("name", "Ünïcode \"quoted\"");
        p.SetInt("level", 42);
        p.SetInt("negative", -7);
        p.SetFloat("volume", 0.1f);
        // A whole number stored as a float must come back as a float; written as a plain 2 it
        // could not be told from an int.
        p.SetFloat("whole", 2.0f);
        ASSERT_TRUE(p.Save());
        EXPECT_FALSE(p.Dirty());
    }
    Preferences p(path);
    EXPECT_EQ(p.GetString("name"), "Ünïcode \"quoted\"");
    EXPECT_EQ(p.GetInt("level"), 42);
    EXPECT_EQ(p.GetInt("negative"), -7);
    EXPECT_EQ(p.GetFloat("volume"), 0.1f);
    EXPECT_EQ(p.GetFloat("whole"), 2.0f);
    // A value is read only as the type it was stored as.
    EXPECT_EQ(p.GetInt("whole", -1), -1);
    // The same rule the other way round: "level" holds an int, so the float and string getters
    // return their defaults.
    EXPECT_EQ(p.GetFloat("level", -1.0f), -1.0f);
    EXPECT_EQ(p.GetString("level", "none"), "none");
    EXPECT_EQ(p.GetInt("missing", 5), 5);
    p.DeleteKey("level");
    EXPECT_FALSE(p.HasKey("level"));
    // The reload started out with nothing to save; deleting a key counts as a change.
    EXPECT_TRUE(p.Dirty());
}

// The first save writes 10, the second writes 20 and keeps the file with 10 as the backup. Once
// the main file is damaged, the store therefore returns 10: the latest save is lost, the one
// before it is not.
TEST_F(PreferencesTest, DamagedFileIsKeptAsBadAndTheBackupIsUsed) {
    {
        Preferences p(path);
        p.SetInt("coins", 10);
        ASSERT_TRUE(p.Save());
        p.SetInt("coins", 20);
        ASSERT_TRUE(p.Save());  // the first file is now the backup
    }
    // The closing brace is missing, as in a file cut short.
    WriteAll(path, "{\"coins\": 3");
    const int problems = Log::ProblemCount();
    Preferences p(path);
    EXPECT_GT(Log::ProblemCount(), problems);
    EXPECT_EQ(p.GetInt("coins"), 10);
    EXPECT_EQ(ReadAll(path + ".bad"), "{\"coins\": 3");
    ASSERT_TRUE(p.Save());  // the restored store is written back
    EXPECT_EQ(Preferences(path).GetInt("coins"), 10);
}

TEST_F(PreferencesTest, DamagedFileWithoutABackupIsKeptAsBadAndAFreshStoreStarts) {
    // Three kinds of damage: torn JSON, valid JSON that is a list and not an object, and two raw
    // bytes. The length 2 is needed because the first byte is a null, which would otherwise end
    // the string at once.
    for (const std::string& damaged : {std::string("{\"coins\": 3"), std::string("[1, 2]"), std::string("\0\xff", 2)}) {
        std::filesystem::remove(path + ".bad");
        WriteAll(path, damaged);
        const int problems = Log::ProblemCount();
        Preferences p(path);
        EXPECT_GT(Log::ProblemCount(), problems);
        EXPECT_TRUE(p.Data().empty());
        EXPECT_EQ(ReadAll(path + ".bad"), damaged);
        // The damaged file was moved and not copied, so nothing is left at the original path.
        EXPECT_FALSE(std::filesystem::exists(path));
        p.SetInt("coins", 1);
        ASSERT_TRUE(p.Save());
        EXPECT_EQ(Preferences(path).GetInt("coins"), 1);
        EXPECT_EQ(ReadAll(path + ".bad"), damaged);  // the save leaves the damaged copy alone
        // Clears any backup, so the next kind of damage has nothing to fall back on.
        std::filesystem::remove(path + ".bak");
    }
}

// A file that can't be read may still be good, so unlike a damaged one it is not moved aside, and
// saving is refused. Writing 11 here would destroy the 20 that is still in the file.
TEST_F(PreferencesTest, AFileThatCannotBeReadIsReportedAndLeftAlone) {
    {
        Preferences p(path);
        p.SetInt("coins", 10);
        ASSERT_TRUE(p.Save());
        p.SetInt("coins", 20);
        ASSERT_TRUE(p.Save());  // the backup holds 10
    }
    const std::string original = ReadAll(path);
    const int problems = Log::ProblemCount();
    {
        // Lasts until the end of this scope; the checks after it need to read the file again.
        UnreadableFile locked(path);
        ASSERT_TRUE(locked.Holds()) << "the test could not take read permission from the file";
        Preferences p(path);
        EXPECT_TRUE(p.SavesBlocked());
        EXPECT_EQ(p.GetInt("coins"), 10) << "the backup is read for this run";
        p.SetInt("coins", 11);
        EXPECT_FALSE(p.Save());
        // The second refusal adds no further problem, which is why the count below rises by 3 and
        // not by 4.
        EXPECT_FALSE(p.Save());
    }
    // Nothing was moved, copied over or replaced; one error for the read, one for the saves.
    EXPECT_EQ(ReadAll(path), original);
    EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
    EXPECT_EQ(Log::ProblemCount(), problems + 3);  // the read, using the backup, the refused saves
    // 20 is neither the backup's 10 nor the refused 11: the file came through untouched.
    EXPECT_EQ(Preferences(path).GetInt("coins"), 20);
}

// The getters don't offer an object or a bool as a string or number, but Data() shows them and a
// save must carry them along. The result is parsed with the JSON library directly, so the check
// doesn't depend on Preferences reading it back.
TEST_F(PreferencesTest, ValuesOfOtherKindsAreKeptAndWrittenBack) {
    WriteAll(path, R"({"user_data": {"coin": 5, "unlockCharacterIds": ["hider_A"]}, "flag": true, "n": 3})");
    Preferences p(path);
    EXPECT_EQ(p.GetString("user_data", "none"), "none");
    EXPECT_EQ(p.Data()["user_data"]["coin"], 5);
    p.SetInt("n", 4);
    ASSERT_TRUE(p.Save());
    const auto back = nlohmann::json::parse(ReadAll(path));
    EXPECT_EQ(back["user_data"]["unlockCharacterIds"][0], "hider_A");
    EXPECT_EQ(back["flag"], true);
    EXPECT_EQ(back["n"], 4);
}

TEST_F(PreferencesTest, StrayTempFileFromACrashIsIgnored) {
    {
        Preferences p(path);
        p.SetString("k", "old");
        ASSERT_TRUE(p.Save());
    }
    // A crash after writing part of the temp file and before the rename.
    WriteAll(path + ".tmp", "{\"k\": \"ne");
    Preferences p(path);
    EXPECT_EQ(p.GetString("k"), "old");
    // The save must also succeed with the leftover temp file in its way.
    p.SetString("k", "new");
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(Preferences(path).GetString("k"), "new");
}

TEST_F(PreferencesTest, KilledWhileSavingLeavesTheOldOrTheNewFile) {
    // Big values make each save take long enough to be killed in the middle of it.
    const std::string a(20000, 'a'), b(20000, 'b');
    {
        Preferences p(path);
        p.SetString("v", "old");
        ASSERT_TRUE(p.Save());
    }
    const std::string oldText = Preferences(path).Data().dump(1);
    // A fixed seed repeats the same row of delays on each run, though where a kill lands still
    // depends on the machine.
    std::mt19937 rng(5);
    int sawA = 0, sawB = 0, sawOld = 0;
    for (int i = 0; i < 200; ++i) {
        // Puts the old content back, so each round starts from the same file.
        ASSERT_TRUE(Preferences::WriteFileAtomically(path, oldText, false));
        // Every other child reports its first finished save, so some kills surely land after a
        // save however slow the disk is; the others are killed at any moment from the start.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child loops until it is killed and never returns into the test. It writes b for even
        // n and a for odd n, which ties the two keys together: a file with a and an even n would
        // be a mix of two saves.
        if (pid == 0) {
            ::close(ready[0]);
            Preferences p(path);
            for (int n = 0;; ++n) {
                p.SetString("v", n % 2 ? a : b);
                p.SetInt("n", n);
                if (p.Save() && n == 0) {
                    const char one = 1;
                    (void)!::write(ready[1], &one, 1);
                }
            }
        }
        ::close(ready[1]);
        if (i % 2 == 0) {
            // Blocks until the child reports its first save. The parent has closed its own writing
            // end, so if the child died early the read would end instead of hanging.
            char got = 0;
            (void)!::read(ready[0], &got, 1);
        }
        ::usleep(useconds_t(rng() % 3000));
        ::kill(pid, SIGKILL);
        // Waiting for the child makes sure it is gone before the file is examined.
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(ready[0]);
        // With exceptions turned off, a torn file gives a discarded value, which the next check
        // reports along with the round.
        const auto j = nlohmann::json::parse(ReadAll(path), nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << "iteration " << i << ": the file does not parse";
        ASSERT_TRUE(j.contains("v") && j["v"].is_string()) << "iteration " << i;
        const std::string v = j["v"].get<std::string>();
        if (v == a)
            ++sawA;
        else if (v == b)
            ++sawB;
        else if (v == "old")
            ++sawOld;
        else
            FAIL() << "iteration " << i << ": the file holds a mixed value";
        // The old file has no "n", so the pair is checked only for files a child has saved.
        if (v != "old") {
            ASSERT_EQ(j["n"].get<int>() % 2 ? a : b, v) << "iteration " << i << ": keys from two saves";
        }
    }
    EXPECT_GT(sawA + sawB, 0) << "no save finished before its kill: the check proved nothing";
    std::printf("kills left the old file %d times, a save %d times\n", sawOld, sawA + sawB);
}

}  // namespace
}  // namespace hideout::test
