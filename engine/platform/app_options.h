#pragma once
// Command-line options shared by every program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hideout {

struct ScreenshotRequest {
    std::string path;
    double atSeconds = 0.0;  // on the world's clock
};

struct AppOptions {
    bool help = false;
    bool headless = false;
    std::optional<int64_t> frames;  // stop after this many frames
    std::optional<double> seconds;  // stop after this much time on the world's clock
    uint64_t seed = 0;              // used when seedGiven (0 too); otherwise the run seeds from the time
    bool seedGiven = false;
    std::string dataDir;     // default: the user's data directory (XDG)
    std::string contentDir;  // default: the built-in content path
    bool autoplay = false;
    std::string inputScript;
    std::string trace;
    std::vector<ScreenshotRequest> screenshots;
    std::string deployment;
    bool alternative = false;  // asked for the alternative game (refused: not in this build)
    std::optional<uint64_t> monkey;
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    std::string memoryReport;         // file for peak and current memory during the run
    uint64_t memoryEvery = 0;         // also report every N frames (0 = frame 10,000 and the end)
    std::optional<int64_t> plays;     // with autoplay: stop after this many completed level plays
    std::string quality;              // render quality (RenderQuality::Parse); empty = settings file or auto
    bool uncapped = false;            // a window runs frames back to back, without the 60 fps pacing
    std::vector<std::string> errors;  // unusable arguments, reported by the program
};

AppOptions ParseAppOptions(int argc, const char* const* argv);
std::string AppHelpText(const std::string& program);
// $XDG_DATA_HOME/hideout (when absolute), or ~/.local/share/hideout; created when missing.
std::string DefaultDataDir();

}  // namespace hideout
