/*
 * Turns the command line into an AppOptions and picks the directory for saved data. One
 * left-to-right pass tests each argument against the shared options first and hands what is left
 * to the program's own parser. Problems are collected in the errors list instead of stopping the
 * pass, so one run can report several of them.
 */
#include "engine/platform/app_options.h"

#include <filesystem>

#include "engine/render/render_quality.h"

namespace hideout {

AppOptions ParseAppOptions(int argc, const char* const* argv, const ProgramOptionParser& programOptions) {
    AppOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Holds a reference to i, so taking a value moves this loop past it, whether a shared
        // option or the program's parser took it.
        OptionArguments arguments(argc, argv, i, o.errors);
        auto value = [&](const char* what) { return arguments.Value(what); };
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--uncapped")
            o.uncapped = true;
        else if (a == "--quality") {
            o.quality = value("auto, high, medium, low, lowest or SAMPLES[@SCALE]");
            bool automatic = false;
            // Parsed only to report a bad value early; the text itself is kept and parsed again
            // when the renderer is made.
            if (std::string why; !o.quality.empty() && !RenderQuality::Parse(o.quality, automatic, why))
                o.errors.emplace_back("--quality: " + why);
        }
        else if (a == "--frames") {
            int64_t n = 0;
            if (auto v = value("a number"); !v.empty() && ParseOptionNumber(v, n) && n >= 0)
                o.frames = n;
            else
                o.errors.emplace_back("--frames needs a whole number >= 0");
        } else if (a == "--seconds") {
            double s = 0;
            if (auto v = value("a number"); !v.empty() && ParseOptionNumber(v, s) && s >= 0)
                o.seconds = s;
            else
                o.errors.emplace_back("--seconds needs a number >= 0");
        } else if (a == "--seed") {
            uint64_t s = 0;
            // An unsigned target makes from_chars refuse "-1", and trailing text such as "12a"
            // fails too.
            if (auto v = value("a number"); !v.empty() && ParseOptionNumber(v, s)) {
                o.seed = s;
                o.seedGiven = true;
            } else
                o.errors.emplace_back("--seed needs a whole number");
        } else if (a == "--size") {
            const std::string v = value("WIDTHxHEIGHT");
            // Splits at the first 'x': "540x960" gives 540 and 960, while "540x960x2" fails
            // because "960x2" is not a number.
            const auto x = v.find('x');
            int w = 0, h = 0;
            if (x != std::string::npos && ParseOptionNumber(v.substr(0, x), w) &&
                ParseOptionNumber(v.substr(x + 1), h) && w >= 64 && h >= 64 && w <= 8192 && h <= 8192) {
                o.width = w;
                o.height = h;
            } else {
                o.errors.emplace_back("--size needs WIDTHxHEIGHT, each 64..8192");
            }
        } else if (a == "--data-dir")
            o.dataDir = value("a directory");
        else if (a == "--content")
            o.contentDir = value("a directory");
        else if (a == "--trace")
            o.trace = value("a file");
        else if (a == "--screenshot") {
            // FILE or FILE@SECONDS
            const std::string v = value("a file");
            ScreenshotRequest r;
            const auto at = v.rfind('@');
            double t = 0;
            if (at != std::string::npos && ParseOptionNumber(v.substr(at + 1), t)) {
                r.path = v.substr(0, at);
                r.atSeconds = t;
            } else {
                r.path = v;
                r.atSeconds = 1.0;
            }
            if (!r.path.empty()) o.screenshots.push_back(r);
        } else if (!programOptions || !programOptions(arguments)) {
            o.errors.emplace_back("unknown option " + a);
        }
    }
    return o;
}

std::string DefaultDataDir(const std::string& program) {
    std::filesystem::path base;
    // XDG rules: a relative XDG_DATA_HOME is invalid and ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local/share";
    else
        base = std::filesystem::temp_directory_path();
    const auto dir = base / program;
    std::error_code ec;
    // With an error code a failed creation does not throw; the path is returned all the same.
    std::filesystem::create_directories(dir, ec);
    return dir.string();
}

}  // namespace hideout
