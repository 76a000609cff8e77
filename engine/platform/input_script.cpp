/*
 * Reads timed input commands from text and plays them into the world as if a user had made them.
 * Parsing keeps the good lines, records the bad ones and sorts the commands by time. The player
 * reports the recorded errors when it is built, then in each frame's input phase runs the commands
 * that have come due, moving next_ forward only. Keys and touches go straight to the world's
 * input, while the joystick and buttons are reached through hooks that may be unset.
 */
#include "engine/platform/input_script.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/bounded_json.h"
#include "engine/core/log.h"
#include "engine/core/text_file.h"
#include "engine/core/trace.h"

namespace hideout {
namespace {
// Refuses "nan" and "inf", which strtod accepts: a NaN time would break the ordering that the sort
// needs.
bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}
}  // namespace

InputScript ParseInputScript(const std::string& text, const std::string& fileName) {
    InputScript script;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    size_t unreported = 0;
    // Adds to errors and errorLines together so that they stay parallel. It reads number by
    // reference and so names the line being parsed.
    auto fail = [&](const std::string& msg) {
        // Every problem line is logged and traced: past the first few, they are only counted.
        if (script.errors.size() >= InputScript::kMaxReportedErrors) {
            ++unreported;
            return;
        }
        script.errors.push_back(Str(fileName, ":", number, ": ", msg));
        script.errorLines.push_back(number);
    };
    // Appended piece by piece: GCC 12 warns falsely (-Wstringop-overflow) on "text" + a string.
    auto quote = [](const std::string& word) {
        std::string q(1, '\'');
        // Shortened so that one huge word cannot flood the log.
        q += BoundedJson::Shorten(word, 40);
        q += '\'';
        return q;
    };
    if (text.size() > InputScript::kMaxScriptBytes) {
        fail(Str(text.size(), " bytes, larger than the limit of ", InputScript::kMaxScriptBytes, "; no command is read"));
        return script;
    }
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so messages match the line numbers
        // in an editor.
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string t; words >> t;) w.push_back(t);
        if (w.empty()) continue;
        InputCommand c;
        c.line = number;
        if (w[0] != "at" || w.size() < 3) {
            fail("expected 'at SECONDS COMMAND ...'");
            continue;
        }
        if (!ParseDouble(w[1], c.at) || c.at < 0) {
            fail(quote(w[1]) + " is not a time in seconds >= 0");
            continue;
        }
        const std::string& cmd = w[2];
        // Cannot wrap below zero, since lines of fewer than three words were turned away above.
        auto argc = w.size() - 3;
        if (cmd == "joystick") {
            double x = 0, y = 0;
            if (argc != 2 || !ParseDouble(w[3], x) || !ParseDouble(w[4], y)) {
                fail("joystick needs two numbers X Y");
                continue;
            }
            c.kind = InputCommand::Kind::Joystick;
            c.x = float(std::clamp(x, -1.0, 1.0));
            c.y = float(std::clamp(y, -1.0, 1.0));
            // Unlike the other failures this one keeps the command: "at 1 joystick 2 0.5" is
            // reported and still steers to 1, 0.5.
            if (std::fabs(x) > 1 || std::fabs(y) > 1) fail("joystick values are clamped to -1..1");
        } else if (cmd == "release" && argc == 0) {
            c.kind = InputCommand::Kind::Release;
        } else if (cmd == "press" || cmd == "move" || cmd == "release") {
            double x = 0, y = 0;
            if (argc != 2 || !ParseDouble(w[3], x) || !ParseDouble(w[4], y)) {
                fail(cmd + " needs two numbers X Y (window pixels)");
                continue;
            }
            c.kind = cmd == "press"  ? InputCommand::Kind::Press
                     : cmd == "move" ? InputCommand::Kind::Move
                                     : InputCommand::Kind::Lift;
            c.x = float(x);
            c.y = float(y);
        } else if (cmd == "tap" && argc == 1) {
            c.kind = InputCommand::Kind::Tap;
            c.name = w[3];
        } else if (cmd == "key" && argc == 1) {
            // Checked here so that Run can look the name up again without handling an unknown key.
            if (KeyFromName(w[3]) == Key::None) {
                fail("unknown key " + quote(w[3]));
                continue;
            }
            c.kind = InputCommand::Kind::Key;
            c.name = w[3];
        } else if (cmd == "pause" && argc == 0) {
            c.kind = InputCommand::Kind::Pause;
        } else if (cmd == "resume" && argc == 0) {
            c.kind = InputCommand::Kind::Resume;
        } else if (cmd == "quit" && argc == 0) {
            c.kind = InputCommand::Kind::Quit;
        } else {
            fail("unknown command " + quote(cmd) + " or wrong number of arguments");
            continue;
        }
        script.commands.push_back(c);
    }
    if (unreported > 0) {
        script.errors.push_back(Str(fileName, ": ", unreported, " more lines with problems were skipped"));
        script.errorLines.push_back(0);
    }
    // The player stops at the first command not yet due, so order matters. Stability keeps script
    // order at equal times: a press and a release both at 2 s stay in that sequence.
    std::stable_sort(script.commands.begin(), script.commands.end(),
                     [](const InputCommand& a, const InputCommand& b) { return a.at < b.at; });
    return script;
}

// A file that cannot be read gives a script with no commands and one error, which the player
// reports like any bad line.
InputScript LoadInputScript(const std::string& path) {
    const TextFile file = ReadTextFile(path, InputScript::kMaxScriptBytes);
    if (!file.Ok()) {
        InputScript s;
        s.errors.push_back("Cannot read the input script '" + path + "' (" + file.error + ")");
        s.errorLines.push_back(0);
        return s;
    }
    return ParseInputScript(file.text, path);
}

InputScriptPlayer::InputScriptPlayer(InputScript script, InputHooks hooks)
    : script_(std::move(script)), hooks_(std::move(hooks)) {
    for (size_t i = 0; i < script_.errors.size(); ++i) {
        Log::Warning(script_.errors[i]);
        const int line = i < script_.errorLines.size() ? script_.errorLines[i] : 0;
        Trace::Emit("script_error", {{"line", line}, {"message", script_.errors[i]}});
    }
}

void InputScriptPlayer::OnPhase(FramePhase phase, World& world) {
    if (phase != FramePhase::Input) return;
    // Lets go of last frame's keys before running new commands, so each press lasts one frame and
    // a key due again goes up before it goes down.
    for (Key k : releaseNextFrame_) world.input.SetKey(k, false);
    releaseNextFrame_.clear();
    const double now = world.time.RealtimeSinceStartup();
    // The small tolerance absorbs rounding: a clock summed from steps of 1/60 s may land just
    // under 1.0 and would otherwise run a command for 1 s a frame late.
    while (next_ < script_.commands.size() && script_.commands[next_].at <= now + 1e-9) {
        const bool wasDown = fingerDown_;
        Run(script_.commands[next_++], world);
        // A press gets a frame of its own: a move or release in the same frame would turn the
        // touch's beginning into a move before anything saw it go down.
        if (fingerDown_ && !wasDown) break;
    }
}

// Runs one command. Failures are logged, traced and passed to the report hook if there is one, and
// playback goes on.
void InputScriptPlayer::Run(const InputCommand& c, World& world) {
    auto failed = [&](const std::string& what) {
        const std::string msg = Str("input script line ", c.line, ": ", what);
        Log::Warning(msg);
        Trace::Emit("script_error", {{"line", c.line}, {"message", what}});
        if (hooks_.report) hooks_.report(msg);
    };
    switch (c.kind) {
        case InputCommand::Kind::Joystick:
            // Calling an unset std::function would throw, so a missing hook becomes a reported
            // failure.
            if (hooks_.setJoystick)
                hooks_.setJoystick(c.x, c.y);
            else
                failed("no joystick to steer");
            break;
        case InputCommand::Kind::Release:
            if (hooks_.releaseJoystick)
                hooks_.releaseJoystick();
            else
                failed("no joystick to release");
            break;
        case InputCommand::Kind::Tap: {
            std::string why;
            if (!hooks_.tap)
                failed("no buttons to tap");
            else if (!hooks_.tap(c.name, why))
                failed(why.empty() ? "no visible button named '" + c.name + "'" : why);
            break;
        }
        case InputCommand::Kind::Press:
        case InputCommand::Kind::Move:
        case InputCommand::Kind::Lift: {
            // One finger, touch 0 (the primary pointer too), held from press to release; a
            // finger cannot touch outside the window.
            const bool press = c.kind == InputCommand::Kind::Press;
            const vec2 at(c.x, c.y);
            // The upper edges are exclusive: in a window 540 wide, x = 539.5 is inside and 540 is
            // not.
            if (at.x < 0 || at.y < 0 || at.x >= float(world.screen.width) || at.y >= float(world.screen.height))
                failed(Str(at.x, ", ", at.y, " is outside the window (", world.screen.width, " x ", world.screen.height,
                           " pixels)"));
            else if (press && fingerDown_)
                failed("the finger is down already");
            else if (!press && !fingerDown_)
                failed(c.kind == InputCommand::Kind::Move ? "no finger down to move" : "no finger down to release");
            else {
                // Changed only once the checks have passed, so it stays in step with the touch the
                // world was last given. A move keeps it true and only the position changes.
                fingerDown_ = c.kind != InputCommand::Kind::Lift;
                world.input.SetTouch(0, at, fingerDown_);
            }
            break;
        }
        case InputCommand::Kind::Key: {
            const Key k = KeyFromName(c.name);
            world.input.SetKey(k, true);
            // Remembered for OnPhase, which sends the matching key-up in the next input phase.
            releaseNextFrame_.push_back(k);
            break;
        }
        case InputCommand::Kind::Pause:
            world.SendApplicationPause(true);
            break;
        case InputCommand::Kind::Resume:
            world.SendApplicationPause(false);
            break;
        case InputCommand::Kind::Quit:
            world.RequestQuit();
            break;
    }
}

}  // namespace hideout
