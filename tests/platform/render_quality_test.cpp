// The render quality as it is written, and the automatic choice fed simulated frame times: it
// settles on the best level that fits, ignores single long frames, does not flicker between two
// levels, and climbs back when the frames get cheaper.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/app_options.h"
#include "engine/platform/quality_governor.h"
#include "engine/render/render_quality.h"

namespace hideout {
namespace {

TEST(RenderQualityText, NamesAndSamplesAtAScaleParseAndEverythingElseIsRefused) {
    struct Case {
        const char* text;
        bool ok, automatic;
        int samples;
        float scale;
    } cases[] = {
        {"auto", true, true, 4, 1.0f},     {"high", true, false, 4, 1.0f},   {"medium", true, false, 2, 1.0f},
        {"low", true, false, 0, 1.0f},     {"lowest", true, false, 0, 0.5f}, {"2", true, false, 2, 1.0f},
        {"0@0.75", true, false, 0, 0.75f}, {"4@0.25", true, false, 4, 0.25f}, {"3", false, false, 0, 0},
        {"8", false, false, 0, 0},         {"2@0.1", false, false, 0, 0},    {"2@1.5", false, false, 0, 0},
        {"2@", false, false, 0, 0},        {"@0.5", false, false, 0, 0},     {"", false, false, 0, 0},
        {"High", false, false, 0, 0},      {"2@0.5x", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        bool automatic = true;
        std::string why;
        const auto q = RenderQuality::Parse(c.text, automatic, why);
        EXPECT_EQ(q.has_value(), c.ok) << c.text;
        EXPECT_EQ(why.empty(), c.ok) << c.text;
        if (!q) continue;
        EXPECT_EQ(automatic, c.automatic) << c.text;
        EXPECT_EQ(q->samples, c.samples) << c.text;
        EXPECT_EQ(q->scale, c.scale) << c.text;
    }
    // On the command line a bad value is refused before anything starts.
    const char* bad[] = {"hideout", "--quality", "5"};
    EXPECT_EQ(ParseAppOptions(3, bad).errors.size(), 1u);
    const char* good[] = {"hideout", "--quality", "0@0.5", "--uncapped"};
    const AppOptions o = ParseAppOptions(4, good);
    EXPECT_TRUE(o.errors.empty());
    EXPECT_EQ(o.quality, "0@0.5");
    EXPECT_TRUE(o.uncapped);
}

// Feeds `frames` frames whose busy time is cost(level, frame) [ms]; returns the levels it took
// (the one it had first) and, in `at`, the frames it changed on.
std::vector<int> Feed(QualityGovernor& g, int frames, const std::function<double(int, int)>& cost,
                      std::vector<int>* at = nullptr) {
    std::vector<int> levels{g.Level()};
    for (int f = 0; f < frames; ++f)
        if (g.Frame(cost(g.Level(), f) / 1000.0)) {
            levels.push_back(g.Level());
            if (at) at->push_back(f);
        }
    return levels;
}

TEST(QualityGovernorTest, SettlesOnTheBestLevelThatFitsWithoutFlickering) {
    const int levels = int(RenderQuality::Levels().size());
    {
        QualityGovernor g(levels);
        EXPECT_EQ(Feed(g, 20000, [](int, int) { return 6.0; }), (std::vector<int>{0})) << "a fast machine stays best";
    }
    {
        // 4x and 2x are far too dear, no multisampling fits with room to spare: it must not keep
        // trying 2x because the frames at the level below look cheap.
        const double cost[] = {30, 26, 7, 5, 4};
        QualityGovernor g(levels);
        EXPECT_EQ(Feed(g, 60 * 600, [&](int l, int) { return cost[l]; }), (std::vector<int>{0, 1, 2}));
    }
    {
        // Only half scale fits; every level above it is over the budget.
        const double cost[] = {60, 50, 30, 20, 12};
        QualityGovernor g(levels);
        EXPECT_EQ(Feed(g, 60 * 600, [&](int l, int) { return cost[l]; }), (std::vector<int>{0, 1, 2, 3, 4}));
        EXPECT_EQ(Feed(g, 60 * 60, [](int, int) { return 90.0; }).size(), 1u) << "nothing below the lowest";
    }
    {
        // A level being built or a shader compiling: one long frame in ten.
        QualityGovernor g(levels);
        EXPECT_EQ(Feed(g, 20000, [](int, int f) { return f % 10 == 0 ? 400.0 : 8.0; }), (std::vector<int>{0}));
    }
}

TEST(QualityGovernorTest, ClimbsBackWhenTheFramesGetCheaperAndWaitsLongerAfterEachFailedTry) {
    const int levels = int(RenderQuality::Levels().size());
    {
        // Busy for a while (another program), then the machine is free again.
        QualityGovernor g(levels);
        auto busy = [](int l, int f) { return (f < 3000 ? 2.0 : 1.0) * (l == 0 ? 20.0 : l == 1 ? 12.0 : 6.0); };
        const std::vector<int> taken = Feed(g, 60 * 120, busy);
        EXPECT_EQ(taken.front(), 0);
        EXPECT_EQ(taken[1], 1);
        EXPECT_EQ(g.Level(), 1) << "back to the best that fits once the load is gone";
    }
    {
        // A level that fits only by a hair in the cheap parts of the game (menus) but not in play
        // is tried again less and less often.
        QualityGovernor g(levels);
        auto game = [](int l, int f) {
            const bool menu = (f / 900) % 2 == 0;
            return (menu ? 1.0 : 8.0) * (l == 0 ? 3.0 : 1.0);
        };
        std::vector<int> at;
        const std::vector<int> taken = Feed(g, 60 * 600, game, &at);
        std::vector<int> tries;
        for (size_t i = 1; i < taken.size(); ++i)
            if (taken[i] == 0) tries.push_back(at[i - 1]);
        ASSERT_GE(tries.size(), 3u);
        EXPECT_LE(tries.size(), 12u) << "ten minutes of alternating menus and play";
        EXPECT_GT(tries[2] - tries[1], tries[1] - tries[0]) << "the second wait is longer than the first";
    }
}

}  // namespace
}  // namespace hideout
