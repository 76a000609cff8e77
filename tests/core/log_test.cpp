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

}  // namespace
}  // namespace hideout::test
