#include <cstdint>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

TEST(LogTest, LinesGoToTheOpenFileAndAFileThatCannotOpenIsReported) {
    TempDir dir;
    const std::string file = dir.File("hideout.log");
    Log::OpenFile(file);
    Log::Info(Str("level ", 3, " placed"));
    Log::Warning("a warning");
    Log::OpenFile("");  // closed: later lines reach stderr only
    Log::Error("after closing");
    EXPECT_EQ(ReadAll(file), "[info] level 3 placed\n[warn] a warning\n");

    const int problems = Log::ProblemCount();
    Log::OpenFile(dir.File("no/such/dir/hideout.log"));
    EXPECT_EQ(Log::ProblemCount(), problems + 1);
    Log::Info("still fine");  // stderr only, no crash
    Log::OpenFile("");
}

TEST(LogTest, LongLinesAreCutAndAFullFileIsRotated) {
    TempDir dir;
    const std::string file = dir.File("hideout.log");
    Log::OpenFile(file, 10000);
    Log::SetConsoleLevel(LogLevel::Error);  // the file is what this test reads
    Log::Warning(std::string(50'000'000, 'x'));
    const std::string first = ReadAll(file);
    EXPECT_EQ(first.size(), Log::kMaxLineBytes + std::string("[warn] ... (49995904 more bytes)\n").size());
    EXPECT_NE(first.find("... (49995904 more bytes)\n"), std::string::npos);
    // Lines keep coming: the file never holds much more than its limit, the older part one more.
    for (int i = 0; i < 100; ++i) Log::Info(Str("line ", i, " ", std::string(200, 'y')));
    Log::OpenFile("");
    Log::SetConsoleLevel(LogLevel::Info);
    EXPECT_LE(ReadAll(file).size(), 10000u);
    EXPECT_GT(ReadAll(file + ".1").size(), 9000u);
    EXPECT_NE(ReadAll(file).find("line 99 "), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(file + ".2"));
}

TEST(TraceTest, ATraceFileThatCannotBeWrittenIsReportedOnceAndGivenUp) {
    TempDir dir;
    Log::OpenFile(dir.File("hideout.log"));
    ASSERT_TRUE(Trace::Open("/dev/full"));  // opens, but every write fails: a full disk
    for (int i = 0; i < 5; ++i) Trace::Emit("tick", {{"n", i}});
    EXPECT_FALSE(Trace::Enabled());
    Trace::Close();
    Log::OpenFile("");
    const std::string log = ReadAll(dir.File("hideout.log"));
    const std::string said = "Cannot write the trace file '/dev/full': No space left on device";
    ASSERT_NE(log.find(said), std::string::npos) << log;
    EXPECT_EQ(log.find(said), log.rfind(said)) << "reported more than once";
}

// Str writes plain text and whole numbers itself: it must give what a stream gives, for every kind
// of part, and leave the rest to the stream.
template <class... A>
std::string Streamed(const A&... parts) {
    std::ostringstream s;
    (s << ... << parts);
    return s.str();
}

TEST(LogTest, StrWritesEveryPartAsAStreamWould) {
    const std::string text = "skin";
    const std::string_view view = "hider_A";
    const char* none = nullptr;
    const char* c = "c";
    EXPECT_EQ(Str("level ", 3, " of ", size_t(12)), Streamed("level ", 3, " of ", size_t(12)));
    EXPECT_EQ(Str(text, '[', -7, ']', view), Streamed(text, '[', -7, ']', view));
    EXPECT_EQ(Str(INT64_MIN, ' ', UINT64_MAX, ' ', short(-2), ' ', 0u), Streamed(INT64_MIN, ' ', UINT64_MAX, ' ', short(-2), ' ', 0u));
    EXPECT_EQ(Str("a", none, "b"), Streamed("a", none, "b")) << "a null C string stops the text, as in a stream";
    EXPECT_EQ(Str(c, none), "c");
    EXPECT_EQ(Str(uint8_t(65), int8_t(66), true), Streamed(uint8_t(65), int8_t(66), true)) << "bytes are characters";
    EXPECT_EQ(Str(0.1f, ' ', 2.5, ' ', 1e-7, ' ', 123456789.0), Streamed(0.1f, ' ', 2.5, ' ', 1e-7, ' ', 123456789.0));
    EXPECT_EQ(Str("0x", std::hex, 255), "0xff");
    EXPECT_EQ(Str(), "");
}

}  // namespace
}  // namespace hideout::test
