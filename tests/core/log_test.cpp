#include <cstdint>
#include <sstream>
#include <string>

#include "engine/core/log.h"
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
