/*
 * Checks the command-line parser from two sides: hand-written argument lists with known results,
 * and the program's own help text, read back and fed to the parser. The second check ties text and
 * parser together, so an option line added to the help is tried here without editing the test.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/entry/game_options.h"

namespace hideout::test {
namespace {

TEST(GameOptions, MemoryReportOptionsParseAndRefuseBadValues) {
    auto parse = [](std::vector<const char*> args) {
        // The program name takes slot 0, as in a real argv, so the rows below list only options.
        args.insert(args.begin(), "hideout");
        return ParseGameOptions(int(args.size()), args.data());
    };
    const GameOptions ok = parse({"--autoplay", "--plays", "50", "--memory-report", "m.txt", "--memory-every", "600"});
    EXPECT_TRUE(ok.app.errors.empty());
    EXPECT_EQ(ok.memoryReport, "m.txt");
    EXPECT_EQ(ok.memoryEvery, 600u);
    ASSERT_TRUE(ok.plays);
    EXPECT_EQ(*ok.plays, 50);

    // Each row holds a single mistake, because the loop expects exactly one error per row.
    const std::vector<std::vector<const char*>> bad = {
        {"--plays", "5"},  // the bot counts plays
        {"--autoplay", "--plays", "0"},
        {"--autoplay", "--plays", "many"},
        {"--memory-every", "0"},
        {"--memory-every", "-3"},
        {"--memory-report"},
    };
    for (const auto& args : bad) {
        const GameOptions o = parse(args);
        EXPECT_EQ(o.app.errors.size(), 1u) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    }
}

// Every option the help text lists is one the program takes, shared or the game's own.
TEST(GameOptions, EveryOptionOfTheHelpTextIsAccepted) {
    const std::vector<std::pair<std::string, std::string>> values = {
        {"N", "3"},         {"S", "2"},   {"DIR", "dir"}, {"FILE", "file"}, {"FILE[@S]", "file@1"},
        {"WxH", "100x100"}, {"SEED", "1"},   {"Q", "auto"}};
    std::istringstream help(GameHelpText("hideout"));
    int checked = 0;
    for (std::string line; std::getline(help, line);) {
        std::istringstream words(line);
        std::string option, argument;
        if (!(words >> option) || option.rfind("--", 0) != 0) continue;
        words >> argument;
        std::vector<std::string> args = {"hideout", "--autoplay", option};
        // The match is on the whole word, so a flag followed by its description gets no value. A
        // new placeholder in the help text needs a row in the table above.
        for (const auto& [placeholder, value] : values)
            if (argument == placeholder) args.push_back(value);
        std::vector<const char*> argv;
        for (const auto& a : args) argv.push_back(a.c_str());
        const GameOptions o = ParseGameOptions(int(argv.size()), argv.data());
        EXPECT_TRUE(o.app.errors.empty()) << option << ": " << (o.app.errors.empty() ? "" : o.app.errors[0]);
        ++checked;
    }
    // Without this floor, help text with no option lines would pass unchecked.
    EXPECT_GT(checked, 15);
    const char* unknown[] = {"hideout", "--frame", "3"};
    EXPECT_FALSE(ParseGameOptions(3, unknown).app.errors.empty());
}

}  // namespace
}  // namespace hideout::test
