/*
 * Checks the text form of scripted input and its playback. ParseInputScript turns timed lines into
 * sorted commands plus a list of problems, and InputScriptPlayer, added to a world as a system,
 * carries the commands out as the world's clock passes their times. Taps and the joystick go
 * through InputHooks, while keys and the finger are read back from the world's input. Problems
 * from parsing and from playback both end up in the trace, which is shared static state, so the
 * playback tests clear it before and after use.
 */
#include "engine/platform/input_script.h"

#include <algorithm>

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
    // Three lines survive, sorted by time and not by place in the text: the joystick at 1, the tap
    // at 2 and the quit at 6. The trailing comment on the joystick line is dropped.
    ASSERT_EQ(s.commands.size(), 3u);
    EXPECT_EQ(s.commands[0].kind, InputCommand::Kind::Joystick);
    EXPECT_FLOAT_EQ(s.commands[0].y, -1.0f);
    EXPECT_EQ(s.commands[1].name, "ButtonHide");
    EXPECT_EQ(s.commands[2].kind, InputCommand::Kind::Quit);
    ASSERT_EQ(s.errors.size(), 4u);
    EXPECT_EQ(s.errors[0].rfind("demo.txt:4:", 0), 0u);
    EXPECT_EQ(s.errorLines, (std::vector<int>{4, 5, 6, 7}));
}

TEST(InputScriptParse, ProblemsAreReportedInBoundedWords) {
    // The trailing x makes the million digits an invalid time, so this is the first of 301 bad
    // lines, with 300 more from the loop.
    std::string text = "at " + std::string(1'000'000, '9') + "x tap A\n";
    for (int i = 0; i < 300; ++i) text += "nonsense\n";
    text += "at 1 release\n";
    const auto s = ParseInputScript(text, "big.txt");
    EXPECT_EQ(s.commands.size(), 1u) << "the good line after the bad ones still counts";
    // The one extra entry is the summary line. Of the 301 problems the first 100 are listed
    // singly, which leaves the 201 named below.
    ASSERT_EQ(s.errors.size(), InputScript::kMaxReportedErrors + 1);
    EXPECT_LT(s.errors[0].size(), 200u) << "a huge word is quoted in part";
    EXPECT_EQ(s.errors.back(), "big.txt: 201 more lines with problems were skipped");
    // Past the size of any script: nothing is read.
    const auto huge = ParseInputScript(std::string(InputScript::kMaxScriptBytes + 1, '\n'), "huge.txt");
    // One byte over the limit refuses the text as a whole, with a single error and not one per
    // line.
    EXPECT_TRUE(huge.commands.empty());
    ASSERT_EQ(huge.errors.size(), 1u);
    EXPECT_NE(huge.errors[0].find("larger than the limit"), std::string::npos);
}

using InputScriptPlayerTest = TestWorld;

TEST_F(InputScriptPlayerTest, RunsCommandsOnTheClockAndGoesOnAfterABadLineAndAFailedTap) {
    // Switched on before the player is added, because the bad script line is traced at that
    // moment, before any step has run.
    Trace::KeepInMemory(true);
    Trace::ClearMemory();
    std::vector<std::string> taps, reports;
    // Starts at a value that neither joystick hook sets, so a hook that never ran cannot pass for
    // one that did.
    vec2 stick{9.0f};
    InputHooks hooks;
    hooks.setJoystick = [&](float x, float y) { stick = {x, y}; };
    hooks.releaseJoystick = [&] { stick = vec2(0.0f); };
    hooks.tap = [&](const std::string& n, std::string&) {
        taps.push_back(n);
        // False marks the tap as failed, so Missing fails and ButtonHide succeeds.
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
    // 0.6 s is past the joystick command at 0.5 and short of the taps at 1. The next 0.5 s brings
    // the clock to about 1.1.
    StepSeconds(0.6);
    EXPECT_EQ(stick, vec2(1.0f, 0.0f));
    StepSeconds(0.5);
    // Both taps are due at 1 and run in script order, the failed one not holding back the other.
    EXPECT_EQ(taps, (std::vector<std::string>{"Missing", "ButtonHide"}));
    EXPECT_EQ(reports.size(), 1u);
    bool sawSpace = false;
    // Steps one frame at a time so that the frame of the key press is not missed. Forty frames
    // from about 1.1 s reach about 1.77 s, past the key command at 1.5.
    for (int i = 0; i < 40 && !sawSpace; ++i) {
        W().Step(1.0 / 60.0);
        sawSpace = W().input.GetKeyDown(Key::Space);
    }
    EXPECT_TRUE(sawSpace);
    // The loop stopped near 1.5 s, so this passes the release at 2.
    StepSeconds(0.6);
    EXPECT_EQ(stick, vec2(0.0f));
    // No line of the script lets Space go, yet the key must not stay held.
    EXPECT_FALSE(W().input.GetKey(Key::Space));
    EXPECT_EQ(Trace::Lines().size(), 2u) << "the bad line and the missing button";
    Trace::KeepInMemory(false);
    Trace::ClearMemory();
}

// The finger commands: one touch (the primary pointer too) in window pixels, held from press to
// release, each command on the frame it is due; a press gets a frame of its own so that what
// reads the touch sees it begin where it went down.
TEST_F(InputScriptPlayerTest, AFingerPressesMovesAndReleasesInWindowPixels) {
    Trace::KeepInMemory(true);
    Trace::ClearMemory();
    // Valid pixels run from 0 to 539 across and 0 to 959 down, so x = 600 and x = -1 are off the
    // window while 539 959 is still on it.
    W().screen.width = 540;
    W().screen.height = 960;
    const InputScript script = ParseInputScript(
        "at 0.1 move 5 5\n"         // nothing down yet
        "at 0.2 press 100 200\n"
        "at 0.2 move 120 210\n"     // the next frame
        "at 0.3 press 1 1\n"        // down already
        "at 0.4 move 600 100\n"     // off the window
        "at 0.5 release 130 220\n"
        "at 0.6 release 1 1\n"      // nothing down
        "at 0.7 press -1 5\n"       // off the window
        "at 0.8 press 539 959\n"    // the last pixel
        "at 1 press 1\n"            // bad lines
        "at 1 move x 2\n",
        "f");
    EXPECT_EQ(script.errorLines, (std::vector<int>{10, 11}));
    W().AddSystem<InputScriptPlayer>(script, InputHooks{});
    struct Seen {
        bool down, held, up;
        vec2 at;
        size_t touches;
        TouchPhase phase;
    };
    std::vector<Seen> frames;
    for (int i = 0; i < 60; ++i) {
        W().Step(1.0 / 60.0);
        const Input& in = W().input;
        // Idle frames are left out, so index 0 is the first press whatever frame it fell on.
        if (in.PointerDown() || in.PointerHeld() || in.PointerUp())
            frames.push_back({in.PointerDown(), in.PointerHeld(), in.PointerUp(), in.PointerPosition(),
                              in.Touches().size(), in.Touches().empty() ? TouchPhase::Ended : in.Touches()[0].phase});
    }
    ASSERT_GE(frames.size(), 4u);
    EXPECT_TRUE(frames[0].down && frames[0].held);
    EXPECT_EQ(frames[0].at, vec2(100, 200));
    EXPECT_EQ(frames[0].phase, TouchPhase::Began);
    // Press and move are both due at 0.2, but the move waits a frame, so the touch is seen at 100
    // 200 first.
    EXPECT_EQ(frames[1].at, vec2(120, 210)) << "the move on the next frame";
    EXPECT_EQ(frames[1].phase, TouchPhase::Moved);
    // Finds the first release, the one at 0.5. The range up to it leaves out the release frame
    // itself.
    const auto up = std::find_if(frames.begin(), frames.end(), [](const Seen& f) { return f.up; });
    ASSERT_NE(up, frames.end());
    EXPECT_EQ(up->at, vec2(130, 220));
    EXPECT_EQ(up->phase, TouchPhase::Ended);
    EXPECT_TRUE(std::all_of(frames.begin(), up, [](const Seen& f) { return f.held && f.touches == 1; }))
        << "held from press to release";
    // The press at 0.8 has no release after it, so the finger is still down when the 60 frames,
    // one second, run out.
    EXPECT_TRUE(frames.back().held);
    EXPECT_EQ(frames.back().at, vec2(539, 959));

    std::vector<int> failedLines;
    for (const std::string& line : Trace::Lines()) {
        const auto j = nlohmann::json::parse(line);
        if (j["event"] == "script_error") failedLines.push_back(j["line"]);
    }
    EXPECT_EQ(failedLines, (std::vector<int>{10, 11, 1, 4, 5, 7, 8}));
    Trace::KeepInMemory(false);
    Trace::ClearMemory();
}

}  // namespace
}  // namespace hideout::test
