/*
 * Turns the command line into the game's options and holds the help text. General options are left
 * to ParseAppOptions, which calls back here so that the game can claim its own. Bad values are
 * gathered as error messages instead of ending the parse, and a rule that spans two options is
 * checked once everything has been read.
 */
#include "game/entry/game_options.h"

namespace hideout {

namespace {

// The whole number > 0 after the option, in `out`; false (and `out` untouched) without one.
template <class T>
bool PositiveValue(OptionArguments& args, T& out) {
    // Parsing goes into a local first, so a rejected value never reaches the caller: "250" is
    // stored, while "0" parses but fails the last test and leaves the default in place.
    T n = 0;
    const std::string v = args.Value("a number");
    if (v.empty() || !ParseOptionNumber(v, n) || !(n > 0)) return false;
    out = n;
    return true;
}

}  // namespace

GameOptions ParseGameOptions(int argc, const char* const* argv) {
    GameOptions o;
    // The callback writes straight into o by reference while the same call's result is still to be
    // assigned to o.app, so it must not touch o.app itself.
    o.app = ParseAppOptions(argc, argv, [&o](OptionArguments& args) {
        const std::string a = args.Option();
        if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--alternative")
            o.alternative = true;
        else if (a == "--monkey") {
            // Zero is a valid seed, which is why this option does not go through PositiveValue.
            uint64_t s = 0;
            if (auto v = args.Value("a seed"); !v.empty() && ParseOptionNumber(v, s))
                o.monkey = s;
            else
                args.Error("--monkey needs a whole number seed");
        } else if (a == "--memory-every") {
            // After an error the frame interval keeps its default.
            if (!PositiveValue(args, o.memoryEvery)) args.Error("--memory-every needs a whole number > 0");
        } else if (a == "--plays") {
            // The local fixes the number type that PositiveValue parses, and o.plays stays unset
            // unless the value is good.
            int64_t n = 0;
            if (PositiveValue(args, n))
                o.plays = n;
            else
                args.Error("--plays needs a whole number > 0");
        } else if (a == "--input-script")
            o.inputScript = args.Value("a file");
        else if (a == "--deployment")
            o.deployment = args.Value("a file");
        else if (a == "--memory-report")
            o.memoryReport = args.Value("a file");
        else
            return false;
        // Reached by every option matched above, even one whose value was bad, so it counts as
        // known and is not also treated as an unknown option.
        return true;
    });
    // Checked after the parse so that order does not matter: "--plays 3 --autoplay" and
    // "--autoplay --plays 3" are both accepted.
    if (o.plays && !o.autoplay) o.app.errors.emplace_back("--plays counts the bot's level plays; it needs --autoplay");
    return o;
}

// The raw string prints its line breaks and columns exactly as typed, and its first line continues
// the usage line: a program named "hideout" gives "Usage: hideout [options]". The text is kept by
// hand, so an option added to the parser above has to be added here as well, as does a changed
// default.
std::string GameHelpText(const std::string& program) {
    return "Usage: " + program + R"( [options]

Hideout: hide and seek, level by level, with six hiders and one seeker.

Options:
  --help                 show this text and exit
  --alternative          play the alternative game (its own levels and rules); the options
                         below work with it too (--autoplay starts its own bot)
  --headless             run without window or sound, as fast as the CPU allows
  --frames N             stop after N frames
  --seconds S            stop after S seconds (virtual seconds when headless)
  --seed N               seed the random source; the same seed and input repeat a run exactly
  --data-dir DIR         where preferences, the profile and event logs live
                         (default: $XDG_DATA_HOME/hideout or ~/.local/share/hideout)
  --content DIR          where the shipped content lives (default: share/hideout beside the
                         program's folder when installed, else the source tree's content/)
  --autoplay             a bot plays: it steers with the joystick and presses the buttons
  --input-script FILE    timed input: joystick, taps on named buttons, keys (docs/input-script.md)
  --trace FILE           write one JSON line per game event (docs/trace.md)
  --screenshot FILE[@S]  save a PNG of the screen at S seconds (default 1); may repeat
  --deployment FILE      deployment settings instead of content/deployment.json
  --size WxH             window or virtual screen size in pixels (default 540x960)
  --fullscreen           start in fullscreen
  --quality Q            render quality: auto (default: chosen from the frame times), high (4x
                         multisampling), medium (2x), low (none), lowest (none, half scale), or
                         SAMPLES[@SCALE] such as 2 or 0@0.75; also "render_quality" in prefs.json
  --uncapped             in a window, run frames back to back instead of at 60 a second
  --monkey SEED          send random input (taps, drags, keys, pauses, resizes) for stress runs
  --plays N              with --autoplay: stop after N completed level plays
  --memory-report FILE   write peak and current memory (Linux) at frame 10000, at the end and,
                         with --autoplay, after every completed level play
  --memory-every N       with --memory-report: also every N frames
)";
}

}  // namespace hideout
