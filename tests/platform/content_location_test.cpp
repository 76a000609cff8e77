/*
 * Builds a small directory tree and checks which content directory FindContentDir picks from a
 * requested path, the program's own directory and a built-in path. A table of cases covers the
 * order of preference, and a separate test puts a plain file where the installed directory should
 * be. The last test checks ExecutableDir against the test program itself.
 */
#include "engine/platform/content_location.h"

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {
namespace fs = std::filesystem;

// An install prefix (bin/, share/hideout), a build tree whose program has no share/ beside it, and
// a source tree's content/.
class ContentLocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only these four directories exist, so the paths gone and mine used below are missing on
        // disk.
        for (const char* d : {"prefix/bin", "prefix/share/hideout", "build/app", "src/content"})
            fs::create_directories(root_.File(d));
    }
    std::string P(const std::string& relative) const { return root_.File(relative); }
    TempDir root_;
};

TEST_F(ContentLocationTest, PicksTheRequestedThenTheInstalledThenTheBuiltInDirectory) {
    struct Case {
        const char* what;
        std::string requested, executableDir, builtIn, expected;
        bool problem;  // a warning or an error is logged
    };
    // A request is returned even when it does not exist: mine is never created, yet it wins over
    // the installed copy and a problem is logged. With nothing found, the built-in path comes back
    // in the same way.
    const Case cases[] = {
        {"installed program", "", P("prefix/bin"), P("src/content"), P("prefix/share/hideout"), false},
        {"installed, source tree gone", "", P("prefix/bin"), P("gone"), P("prefix/share/hideout"), false},
        {"build tree", "", P("build/app"), P("src/content"), P("src/content"), false},
        {"program location unknown", "", "", P("src/content"), P("src/content"), false},
        {"request beats the installed copy", P("mine"), P("prefix/bin"), P("src/content"), P("mine"), true},
        {"request that exists", P("src/content"), P("prefix/bin"), P("gone"), P("src/content"), false},
        {"nothing found", "", P("build/app"), P("gone"), P("gone"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The count keeps growing from row to row, so only its change across this one call tells
        // whether the row logged a problem.
        const int problemsBefore = Log::ProblemCount();
        const std::string found = FindContentDir({c.requested, c.executableDir, "../share/hideout", c.builtIn});
        // Compared as written, not canonical: the installed path must come out without "bin/..".
        EXPECT_EQ(found, c.expected);
        EXPECT_EQ(Log::ProblemCount() > problemsBefore, c.problem);
    }
}

TEST_F(ContentLocationTest, AnInstalledFileInPlaceOfTheDirectoryIsNotTaken) {
    // SetUp made a directory of this name, which has to go before a file can take its place.
    fs::remove_all(P("prefix/share/hideout"));
    { std::ofstream(P("prefix/share/hideout")) << "not a directory"; }
    EXPECT_EQ(FindContentDir({"", P("prefix/bin"), "../share/hideout", P("src/content")}), P("src/content"));
}

TEST(ExecutableDir, IsTheDirectoryOfTheRunningProgram) {
    const std::string dir = ExecutableDir();
    // Stops the test on an empty string, since back() below needs at least one character.
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(fs::path(dir).is_absolute()) << dir;
#if defined(__linux__)
    EXPECT_EQ(fs::path(dir), fs::canonical("/proc/self/exe").parent_path());
#endif
    EXPECT_NE(dir.back(), '/');
}

}  // namespace
}  // namespace hideout::test
