#include "engine/platform/input_script.h"

#include "engine/core/trace.h"

#include "support/test_world.h"

namespace hideout::test {
namespace {

TEST(InputScriptParse, ReportsNonsenseLinesAndKeepsTheRestInTimeOrder) {
    const auto s = ParseInputScript(
        "# a comment\n"
        "at 2 tap ButtonHide\n"
        "at 1 joystick 0.5 -1   # trailing comment\n"
        "at x release\n"
        "at 3 key NoSuchKey\n"
        "jump 4\n"
        "at 5 joystick 1\n"
        "at 6 quit\n",
        "demo.txt");
    ASSERT_EQ(s.commands.size(), 3u);
    EXPECT_EQ(s.commands[0].kind, InputCommand::Kind::Joystick);
    EXPECT_FLOAT_EQ(s.commands[0].y, -1.0f);
    EXPECT_EQ(s.commands[1].name, "ButtonHide");
    EXPECT_EQ(s.commands[2].kind, InputCommand::Kind::Quit);
    ASSERT_EQ(s.errors.size(), 4u);
    EXPECT_EQ(s.errors[0].rfind("demo.txt:4:", 0), 0u);
    EXPECT_EQ(s.errorLines, (std::vector<int>{4, 5, 6, 7}));
}

using InputScriptPlayerTest = TestWorld;

TEST_F(InputScriptPlayerTest, RunsCommandsOnTheClockAndGoesOnAfterABadLineAndAFailedTap) {
    Trace::KeepInMemory(true);
    Trace::ClearMemory();
    std::vector<std::string> taps, reports;
    vec2 stick{9.0f};
    InputHooks hooks;
    hooks.setJoystick = [&](float x, float y) { stick = {x, y}; };
    hooks.releaseJoystick = [&] { stick = vec2(0.0f); };
    hooks.tap = [&](const std::string& n, std::string&) {
        taps.push_back(n);
        return n == "ButtonHide";
    };
    hooks.report = [&](const std::string& m) { reports.push_back(m); };
    W().AddSystem<InputScriptPlayer>(ParseInputScript("at 0.5 joystick 1 0\nat 0.7 fly away\nat 1 tap Missing\nat 1 "
                                                      "tap ButtonHide\nat 1.5 key Space\nat 2 release\n",
                                                      "s"),
                                     hooks);
    // The line that makes no sense is in the trace as well as the log, with its line number.
    ASSERT_EQ(Trace::Lines().size(), 1u);
    const auto bad = nlohmann::json::parse(Trace::Lines()[0]);
    EXPECT_EQ(bad["event"], "script_error");
    EXPECT_EQ(bad["line"], 2);
    StepSeconds(0.6);
    EXPECT_EQ(stick, vec2(1.0f, 0.0f));
    StepSeconds(0.5);
    EXPECT_EQ(taps, (std::vector<std::string>{"Missing", "ButtonHide"}));
    EXPECT_EQ(reports.size(), 1u);
    bool sawSpace = false;
    for (int i = 0; i < 40 && !sawSpace; ++i) {
        W().Step(1.0 / 60.0);
        sawSpace = W().input.GetKeyDown(Key::Space);
    }
    EXPECT_TRUE(sawSpace);
    StepSeconds(0.6);
    EXPECT_EQ(stick, vec2(0.0f));
    EXPECT_FALSE(W().input.GetKey(Key::Space));
    EXPECT_EQ(Trace::Lines().size(), 2u) << "the bad line and the missing button";
    Trace::KeepInMemory(false);
    Trace::ClearMemory();
}

}  // namespace
}  // namespace hideout::test
