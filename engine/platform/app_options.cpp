#include "engine/platform/app_options.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "engine/render/render_quality.h"

namespace hideout {
namespace {
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        char* end = nullptr;
        out = T(std::strtod(s.c_str(), &end));
        return end && *end == '\0' && !s.empty();
    } else {
        auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        return r.ec == std::errc() && r.ptr == s.data() + s.size();
    }
}
}  // namespace

AppOptions ParseAppOptions(int argc, const char* const* argv) {
    // errors.emplace_back, not push_back: GCC 12 at -O3 with the precompiled header warns falsely
    // (-Warray-bounds) on pushing string temporaries here.
    AppOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= argc) {
                o.errors.emplace_back(a + " needs " + what);
                return {};
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--alternative") {
            // Accepted by name so the message is clear, but no program of this build has that game
            // yet; running the main game instead would pass for it.
            o.alternative = true;
            o.errors.emplace_back("--alternative: the alternative game is not part of this build");
        } else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--uncapped")
            o.uncapped = true;
        else if (a == "--quality") {
            o.quality = value("auto, high, medium, low, lowest or SAMPLES[@SCALE]");
            bool automatic = false;
            if (std::string why; !o.quality.empty() && !RenderQuality::Parse(o.quality, automatic, why))
                o.errors.emplace_back("--quality: " + why);
        }
        else if (a == "--frames") {
            int64_t n = 0;
            if (auto v = value("a number"); !v.empty() && ParseNumber(v, n) && n >= 0)
                o.frames = n;
            else
                o.errors.emplace_back("--frames needs a whole number >= 0");
        } else if (a == "--seconds") {
            double s = 0;
            if (auto v = value("a number"); !v.empty() && ParseNumber(v, s) && s >= 0)
                o.seconds = s;
            else
                o.errors.emplace_back("--seconds needs a number >= 0");
        } else if (a == "--seed") {
            uint64_t s = 0;
            if (auto v = value("a number"); !v.empty() && ParseNumber(v, s)) {
                o.seed = s;
                o.seedGiven = true;
            } else
                o.errors.emplace_back("--seed needs a whole number");
        } else if (a == "--monkey") {
            uint64_t s = 0;
            if (auto v = value("a seed"); !v.empty() && ParseNumber(v, s))
                o.monkey = s;
            else
                o.errors.emplace_back("--monkey needs a whole number seed");
        } else if (a == "--memory-every") {
            uint64_t n = 0;
            if (auto v = value("a number"); !v.empty() && ParseNumber(v, n) && n > 0)
                o.memoryEvery = n;
            else
                o.errors.emplace_back("--memory-every needs a whole number > 0");
        } else if (a == "--plays") {
            int64_t n = 0;
            if (auto v = value("a number"); !v.empty() && ParseNumber(v, n) && n > 0)
                o.plays = n;
            else
                o.errors.emplace_back("--plays needs a whole number > 0");
        } else if (a == "--size") {
            const std::string v = value("WIDTHxHEIGHT");
            const auto x = v.find('x');
            int w = 0, h = 0;
            if (x != std::string::npos && ParseNumber(v.substr(0, x), w) && ParseNumber(v.substr(x + 1), h) &&
                w >= 64 && h >= 64 && w <= 8192 && h <= 8192) {
                o.width = w;
                o.height = h;
            } else {
                o.errors.emplace_back("--size needs WIDTHxHEIGHT, each 64..8192");
            }
        } else if (a == "--data-dir")
            o.dataDir = value("a directory");
        else if (a == "--content")
            o.contentDir = value("a directory");
        else if (a == "--input-script")
            o.inputScript = value("a file");
        else if (a == "--trace")
            o.trace = value("a file");
        else if (a == "--deployment")
            o.deployment = value("a file");
        else if (a == "--memory-report")
            o.memoryReport = value("a file");
        else if (a == "--screenshot") {
            // FILE or FILE@SECONDS
            const std::string v = value("a file");
            ScreenshotRequest r;
            const auto at = v.rfind('@');
            double t = 0;
            if (at != std::string::npos && ParseNumber(v.substr(at + 1), t)) {
                r.path = v.substr(0, at);
                r.atSeconds = t;
            } else {
                r.path = v;
                r.atSeconds = 1.0;
            }
            if (!r.path.empty()) o.screenshots.push_back(r);
        } else {
            o.errors.emplace_back("unknown option " + a);
        }
    }
    if (o.plays && !o.autoplay) o.errors.emplace_back("--plays counts the bot's level plays; it needs --autoplay");
    return o;
}

std::string AppHelpText(const std::string& program) {
    return "Usage: " + program + R"( [options]

Hideout: hide and seek, level by level, with six hiders and one seeker.

Options:
  --help                 show this text and exit
  --headless             run without window or sound, as fast as the CPU allows
  --frames N             stop after N frames
  --seconds S            stop after S seconds (virtual seconds when headless)
  --seed N               seed the random source; the same seed and input repeat a run exactly
  --data-dir DIR         where preferences, the profile and event logs live
                         (default: $XDG_DATA_HOME/hideout or ~/.local/share/hideout)
  --content DIR          where the shipped content lives (default: the built-in path)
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

std::string DefaultDataDir() {
    std::filesystem::path base;
    // XDG rules: a relative XDG_DATA_HOME is invalid and ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local/share";
    else
        base = std::filesystem::temp_directory_path();
    const auto dir = base / "hideout";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir.string();
}

}  // namespace hideout
