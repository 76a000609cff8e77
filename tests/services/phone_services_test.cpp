/*
 * Checks toasts, the opening of web addresses, the stored device identifier and network
 * reachability through the phone service of a test world. Toasts are timed by stepping the world's
 * own clock, while the test that starts a real opener process also has to wait in wall-clock time.
 * The identifier test builds its own worlds, so that it can close one and open another on the same
 * data directory.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/services/services.h"
#include "services_test_util.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

class PhoneServicesTest : public TestWorld {};

TEST_F(PhoneServicesTest, AToastIsRaisedAndStaysForTwoSeconds) {
    auto& phone = Services::Get(W()).Phone();
    std::vector<std::string> shown;
    phone.toastShown.Subscribe([&](const std::string& t) { shown.push_back(t); });
    phone.ShowToast("Rewarded video is not ready");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(phone.CurrentToast(), "Rewarded video is not ready");
    // The two steps bracket the two seconds: at 1.9 s the text still stands, and at 1.9 + 0.2 =
    // 2.1 s it has been cleared to an empty string.
    StepSeconds(1.9);
    EXPECT_EQ(phone.CurrentToast(), "Rewarded video is not ready");
    StepSeconds(0.2);
    EXPECT_EQ(phone.CurrentToast(), "");
}

TEST(PhoneServices, OnlyWebAndStoreAddressesOpen) {
    struct Case {
        const char* url;
        bool ok;
    };
    // The scheme matches in capitals too, and "https:" with nothing after it is refused. The
    // characters & ( ) ; pass, while a space, a quote, a backquote or a backslash does not. The
    // $(reboot) row also ends in a newline, which is what rules it out: the windowed test below
    // opens an address that holds $( as well.
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org", true},
        {"market://details?id=org.example.game", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"https://example.org/$(reboot)\n", false},
        {"https://example.org/?q=a&b=(c);d", true},
        {"https://example.org/`reboot`", false},
        {"https://example.org/\"quoted\"", false},
        {"https://example.org/a\\b", false},
        {"https://example.org/{x}|y", false},
        {"-https://x", false},
        {"", false},
        {"https:", false},
        {"ftp://example.org", false},
    };
    for (const Case& c : cases) EXPECT_EQ(PhoneServices::IsOpenableUrl(c.url), c.ok) << c.url;
}

TEST_F(PhoneServicesTest, HeadlessOpeningsAreOnlyLoggedAndRefusalsReported) {
    auto& phone = Services::Get(W()).Phone();
    EXPECT_TRUE(phone.OpenUrl("https://example.org/privacy"));
    EXPECT_EQ(phone.LastOpenedUrl(), "https://example.org/privacy");
    // A refusal returns false and leaves LastOpenedUrl at the address accepted before it.
    EXPECT_FALSE(phone.OpenUrl("file:///etc/passwd"));
    EXPECT_EQ(phone.LastOpenedUrl(), "https://example.org/privacy");
}

// Children of this process: those still running, and those that exited but were not waited for.
struct Children {
    int running = 0, zombies = 0;
};
// Scans Linux's /proc, where a process has a stat line such as "42 (sh) S 7 ...": id, name, state,
// parent id. A process counts when its parent id is ours, and state Z marks one that exited but
// was not waited for.
Children ChildProcesses() {
    Children c;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string stat = ReadAll(entry.path().string() + "/stat");
        // The name in parentheses may itself hold spaces or ')', so the fields are read from after
        // the last ')'. An entry that yields no such line is no process and is skipped.
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        int ppid = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) != 2 || ppid != getpid()) continue;
        ++(state == 'Z' ? c.zombies : c.running);
    }
    return c;
}

// The address reaches the opener as its one argument, byte for byte: no shell splits or expands it.
TEST_F(PhoneServicesTest, AWindowedOpeningHandsTheAddressToTheOpenerAsOneArgument) {
    TempDir bin;
    const std::string out = bin.File("args.txt");
    WriteText(bin.File("xdg-open"), "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" + out + ".tmp\"\nmv \"" + out +
                                        ".tmp\" \"" + out + "\"\n");
    ASSERT_EQ(chmod(bin.File("xdg-open").c_str(), 0755), 0);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The directory goes in front of the old PATH so that this xdg-open is found before an
    // installed one.
    setenv("PATH", (bin.Path() + ":" + oldPath).c_str(), 1);

    auto& phone = Services::Get(W()).Phone();
    phone.SetAllowSpawn(true);
    // The space is written as %20 because a raw one would be refused before any opener started.
    const std::string url = "https://example.org/p?a=1&b=$(touch%20" + bin.File("pwned") + ");c=*";
    const bool opened = phone.OpenUrl(url);
    // PATH is restored before the assertion, which would otherwise leave the test early with the
    // changed value still set for later tests.
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(opened);
    // The opener runs in real time, so this polls for up to 500 x 10 ms = 5 s instead of stepping
    // the world.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ReadAll(out), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(bin.File("pwned")));

    // First the opener has to exit; then a second of world frames passes with no further OpenUrl
    // call, and by then it must have been collected.
    for (int i = 0; i < 500 && ChildProcesses().running > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    StepSeconds(1.0);
    EXPECT_EQ(ChildProcesses().zombies, 0) << "the exited opener is reaped without another opening";
}

TEST(PhoneServices, TheDeviceIdentifierIsMadeOnceAndKept) {
    TempDir dir;
    std::string first;
    {
        // The first world is destroyed at the end of this block, so the second one can return the
        // same identifier only by way of the data directory.
        WorldSettings ws;
        ws.dataDir = dir.Path();
        World world(ws);
        first = Services::Get(world).Phone().DeviceIdentifier();
        EXPECT_EQ(first.size(), 32u);
        EXPECT_EQ(Services::Get(world).Phone().DeviceIdentifier(), first);
    }
    WorldSettings ws;
    ws.dataDir = dir.Path();
    World world(ws);
    EXPECT_EQ(Services::Get(world).Phone().DeviceIdentifier(), first);
    TempDir other;
    WorldSettings ws2;
    ws2.dataDir = other.Path();
    World world2(ws2);
    EXPECT_NE(Services::Get(world2).Phone().DeviceIdentifier(), first);
}

TEST_F(PhoneServicesTest, ReachabilityIsConfigurable) {
    auto& phone = Services::Get(W()).Phone();
    EXPECT_TRUE(phone.IsNetworkReachable());
    phone.SetNetworkReachable(false);
    EXPECT_FALSE(phone.IsNetworkReachable());
    // The enum setter replaces the plain on/off answer given before, and carrier data counts as
    // reachable.
    phone.SetReachability(NetworkReachability::ViaCarrierData);
    EXPECT_TRUE(phone.IsNetworkReachable());
}

}  // namespace
}  // namespace hideout::test
