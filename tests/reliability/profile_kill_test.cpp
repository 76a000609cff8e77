// The profile survives a process killed at any moment of a save: after every kill the stored
// profile is, byte for byte, one the dead process had asked to store (the last completed save or
// the one in flight), never a mix, an empty text or an unreadable file.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/world.h"
#include "game/profile/game_prefs.h"
#include "game/profile/user_data.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

// Record on the pipe from the saving child: 4-byte length, then the text. Each record is written
// with one write() below PIPE_BUF, so a kill never leaves half a record behind.
void SendRecord(int fd, const std::string& text) {
    std::string rec(4 + text.size(), '\0');
    const uint32_t n = uint32_t(text.size());
    std::memcpy(rec.data(), &n, 4);
    std::memcpy(rec.data() + 4, text.data(), text.size());
    if (rec.size() >= PIPE_BUF) ::_exit(3);
    if (::write(fd, rec.data(), rec.size()) != ssize_t(rec.size())) ::_exit(4);
}

// The child: opens the game's store in `dataDir`, then changes the profile and saves it in a
// loop until it is killed. Before each save it announces the text it is about to store; an empty
// record says the loop has started.
[[noreturn]] void SaveForever(const std::string& dataDir, int fd, uint64_t seed) {
    Log::SetConsoleLevel(LogLevel::Error);
    WorldSettings s;
    s.seed = seed;
    s.dataDir = dataDir;
    World world(s);
    UserData::Load(true);
    std::mt19937_64 rng(seed);
    std::time_t now = 1767225600 + std::time_t(seed % 100000) * 60;
    UserData::utcNow = [&now] { return now; };
    SendRecord(fd, "");
    for (;;) {
        UserData& u = *UserData::current;
        now += 1 + std::time_t(rng() % 90000);
        u.coin = int(rng() % 100000);
        u.level = 1 + int(rng() % 300);
        // Names of changing length make the files differ in size, so a torn write would show.
        u.name = std::string(rng() % 200, char('a' + rng() % 26));
        if (rng() % 3 == 0) u.unlockCharacterIds.push_back("hider_" + std::to_string(rng() % 1000));
        if (u.unlockCharacterIds.size() > 8) u.unlockCharacterIds.resize(2);
        u.OnBeforeSerialize();
        SendRecord(fd, u.ToJsonText());
        if (!UserData::Save()) ::_exit(5);
    }
}

// Reads every whole record available on the non-blocking `fd` into `out`; false at end of file.
bool DrainRecords(int fd, std::string& buffer, std::vector<std::string>& out) {
    char chunk[8192];
    bool open = true;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            buffer.append(chunk, size_t(n));
            continue;
        }
        if (n == 0)
            open = false;
        else if (errno == EINTR)
            continue;
        break;
    }
    while (buffer.size() >= 4) {
        uint32_t len = 0;
        std::memcpy(&len, buffer.data(), 4);
        if (buffer.size() < 4 + size_t(len)) break;
        out.push_back(buffer.substr(4, len));
        buffer.erase(0, 4 + size_t(len));
    }
    return open;
}

TEST(ProfileKill, EveryKillDuringSavesLeavesTheOldOrTheNewProfile) {
    TempDir dir;
    const std::string prefsPath = dir.File("prefs.json");
    std::string stored;
    {
        Preferences p(prefsPath);
        UserData first;
        first.name = "first";
        stored = first.ToJsonText();
        p.SetString(UserData::kPrefsKey, stored);
        ASSERT_TRUE(p.Save());
    }

    std::mt19937_64 rng(20261223);
    const int kKills = 1000;
    int keptOld = 0, tookNew = 0, viaBackup = 0;
    size_t savesAnnounced = 0;
    for (int round = 0; round < kKills; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const uint64_t seed = rng();
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            SaveForever(dir.Path(), fds[1], seed);
        }
        ::close(fds[1]);
        ::fcntl(fds[0], F_SETFL, O_NONBLOCK);

        // Half the rounds kill after a random time into the save loop, half after a random number
        // of announced saves (so the kill lands inside that save or just after it).
        const bool byTime = rng() % 2 == 0;
        const int waitMicros = int(rng() % 2001);
        const size_t waitSaves = 1 + size_t(rng() % 4);
        std::string buffer;
        std::vector<std::string> records;
        bool started = false;
        auto startedAt = std::chrono::steady_clock::now();
        const auto giveUp = startedAt + std::chrono::seconds(20);
        bool open = true;
        for (;;) {
            open = DrainRecords(fds[0], buffer, records);
            if (!started && !records.empty()) {
                started = true;
                startedAt = std::chrono::steady_clock::now();
            }
            if (started) {
                if (byTime && std::chrono::steady_clock::now() - startedAt >= std::chrono::microseconds(waitMicros))
                    break;
                if (!byTime && records.size() > waitSaves) break;
            }
            if (!open || std::chrono::steady_clock::now() > giveUp) break;
            pollfd pfd{fds[0], POLLIN, 0};
            ::poll(&pfd, 1, byTime && started ? 0 : 5);
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        DrainRecords(fds[0], buffer, records);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "round " << round << ": the saving child ended by itself (status " << status << ")";
        ASSERT_TRUE(started) << "round " << round << ": the child never reached its save loop";
        ASSERT_TRUE(buffer.empty()) << "round " << round << ": half a record on the pipe";

        // Candidates: what was stored before, then each announced text. The store must hold the
        // last announced one (its save finished or was far enough) or the one before it.
        std::vector<std::string> candidates{stored};
        for (size_t i = 1; i < records.size(); ++i) candidates.push_back(records[i]);
        savesAnnounced += records.size() - 1;

        const bool mainExisted = std::filesystem::exists(prefsPath);
        Preferences loaded(prefsPath);
        const std::string text = loaded.GetString(UserData::kPrefsKey, "");
        ASSERT_FALSE(text.empty()) << "round " << round << ": no profile stored after the kill";
        ASSERT_FALSE(std::filesystem::exists(prefsPath + ".bad")) << "round " << round << ": the main file was damaged";
        const size_t last = candidates.size() - 1;
        const bool isLast = text == candidates[last];
        const bool isPrevious = last > 0 && text == candidates[last - 1];
        ASSERT_TRUE(isLast || isPrevious)
            << "round " << round << ": the stored profile is neither of the last two saves\n"
            << text;
        std::string damage;
        auto profile = UserData::FromJsonText(text, &damage);
        ASSERT_NE(profile, nullptr) << "round " << round;
        EXPECT_EQ(damage, "") << "round " << round;
        EXPECT_EQ(profile->ToJsonText(), text) << "round " << round << ": the profile does not read back as stored";

        if (!mainExisted) ++viaBackup;
        if (text == stored)
            ++keptOld;
        else
            ++tookNew;
        stored = text;
    }
    // Both outcomes must have happened, or the kills did not land inside saves.
    EXPECT_GT(keptOld, 0);
    EXPECT_GT(tookNew, 0);
    std::printf(
        "%d kills during %zu announced saves: %d left the previous profile, %d a newer one, %d read the backup\n",
        kKills, savesAnnounced, keptOld, tookNew, viaBackup);
}

// A main file that cannot be read (torn, emptied, overwritten with junk) gives the last good
// profile from the backup, says so in the log, and keeps the damaged file aside.
TEST(ProfileKill, UnreadableMainFileFallsBackToTheBackupProfile) {
    struct Case {
        const char* what;
        std::string (*damage)(const std::string& good);
    };
    const Case cases[] = {
        {"torn in half", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
        {"emptied", [](const std::string&) { return std::string(); }},
        {"junk", [](const std::string&) { return std::string("\x00\xff{{not json", 13); }},
        {"a JSON list", [](const std::string&) { return std::string("[1,2,3]"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string older, newer;
        {
            WorldSettings s;
            s.dataDir = dir.Path();
            World world(s);
            UserData::Load(true);
            UserData::current->coin = 111;
            ASSERT_TRUE(UserData::Save());
            older = GamePrefs::Get().GetString(UserData::kPrefsKey);
            UserData::current->coin = 222;
            ASSERT_TRUE(UserData::Save());
            newer = GamePrefs::Get().GetString(UserData::kPrefsKey);
            UserData::Unload();
        }
        ASSERT_NE(older, newer);
        const std::string prefsPath = dir.File("prefs.json");
        const std::string damaged = c.damage(ReadAll(prefsPath));
        std::ofstream(prefsPath, std::ios::binary | std::ios::trunc) << damaged;

        const std::string logPath = dir.File("test.log");
        Log::OpenFile(logPath);
        {
            WorldSettings s;
            s.dataDir = dir.Path();
            World world(s);
            UserData::Load(true);
            EXPECT_EQ(UserData::current->coin, 111);
            EXPECT_EQ(GamePrefs::Get().GetString(UserData::kPrefsKey), older);
            UserData::Unload();
        }
        Log::OpenFile("");
        const std::string log = ReadAll(logPath);
        EXPECT_NE(log.find("backup"), std::string::npos) << log;
        EXPECT_NE(log.find("prefs.json"), std::string::npos) << log;
        EXPECT_EQ(ReadAll(prefsPath + ".bad"), damaged);
    }
}

}  // namespace
}  // namespace hideout::test
