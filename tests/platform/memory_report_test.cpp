/*
 * Checks the process memory figures and the periodic report written from them. ReadMemoryUsage is
 * measured around a large allocation, and MemoryReport runs as a world system whose text file is
 * read back line by line and split into key=value fields. Memory values are checked only on Linux;
 * elsewhere the reading must be unknown.
 */
#include "engine/platform/memory_report.h"

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/memory_usage.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

class MemoryReportTest : public TestWorld {};

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Splits the line at white space and returns what follows "key=" in the first matching word, so
// plays=3 gives "3" for plays. An absent key gives an empty string.
std::string Field(const std::string& line, const std::string& key) {
    std::istringstream words(line);
    for (std::string w; words >> w;)
        if (w.rfind(key + "=", 0) == 0) return w.substr(key.size() + 1);
    return {};
}

TEST(MemoryUsage, ReadsThePeakAndCurrentResidentSize) {
    const MemoryUsage before = ReadMemoryUsage();
#if defined(__linux__)
    ASSERT_TRUE(before.Known());
    EXPECT_GT(before.currentKiB, 0);
    EXPECT_GE(before.peakKiB, before.currentKiB);
    // 64 MiB touched page by page must show in both figures (in KiB, not bytes or pages).
    constexpr size_t kBytes = size_t(64) << 20;
    auto block = std::make_unique<char[]>(kBytes);
    // Writing every byte makes the pages resident. The growth should be near 65536 KiB; a count in
    // bytes (67108864) or in 4 KiB pages (16384) would fall outside the bounds below.
    std::memset(block.get(), 1, kBytes);
    const MemoryUsage during = ReadMemoryUsage();
    EXPECT_GE(during.currentKiB - before.currentKiB, 60 * 1024);
    EXPECT_LE(during.currentKiB - before.currentKiB, 200 * 1024);
    EXPECT_GE(during.peakKiB, during.currentKiB);
    EXPECT_GE(during.peakKiB, before.peakKiB);
    EXPECT_EQ(block[kBytes - 1], 1);
#else
    EXPECT_FALSE(before.Known());
#endif
}

TEST_F(MemoryReportTest, ReportsAtTheEarlyFrameEveryNFramesPlaysAndTheEnd) {
    const std::string path = dataDir_.File("memory.txt");
    auto& report = W().AddSystem<MemoryReport>(path, 4000);
    ASSERT_TRUE(report.IsOpen());
    StepFrames(9000);
    report.PlaysCompleted(W(), 3);
    StepFrames(3500);
    report.End(W());
    report.End(W());  // only one end line
    StepFrames(500);  // nothing after the end
    const auto lines = ReadLines(path);
    // An interval of 4000 gives frames 4000, 8000 and 12000, and 10000 gets a line of its own. The
    // plays line falls at 9000, and the end at 9000 + 3500 = 12500.
    const std::vector<std::pair<std::string, std::string>> expected = {{"frame", "4000"},  {"frame", "8000"},
                                                                       {"plays", "9000"},  {"frame", "10000"},
                                                                       {"frame", "12000"}, {"end", "12500"}};
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_EQ(Field(lines[i], "why"), expected[i].first);
        EXPECT_EQ(Field(lines[i], "frame"), expected[i].second);
        // The plays field stays -1 until PlaysCompleted is first called, which happens after the
        // second line.
        EXPECT_EQ(Field(lines[i], "plays"), i < 2 ? "-1" : "3");
#if defined(__linux__)
        EXPECT_GT(std::stoll(Field(lines[i], "rss_kib")), 0);
        EXPECT_GE(std::stoll(Field(lines[i], "peak_kib")), std::stoll(Field(lines[i], "rss_kib")));
#endif
    }
}

TEST_F(MemoryReportTest, UnwritableFileTurnsTheReportOff) {
    // The parent directories do not exist, so the file cannot be opened. With an interval of 1 the
    // steps and calls below would each have something to write, and must do without a file.
    auto& report = W().AddSystem<MemoryReport>(dataDir_.File("no/such/dir/memory.txt"), 1);
    EXPECT_FALSE(report.IsOpen());
    StepFrames(3);
    report.PlaysCompleted(W(), 1);
    report.End(W());
}

}  // namespace
}  // namespace hideout::test
