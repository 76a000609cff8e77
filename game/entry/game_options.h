#pragma once
// GameOptions: the game program's command line: the options every program shares and the ones
// that drive the game from outside (the bot, an input script, random input, memory reports), and
// the program's --help text.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/app_options.h"

namespace hideout {

struct GameOptions {
    AppOptions app;  // window, headless, frames and seconds, seed, directories, trace, screenshots
    bool autoplay = false;
    std::string inputScript;
    std::string deployment;
    bool alternative = false;  // run the alternative game instead of the main one
    std::optional<uint64_t> monkey;
    std::string memoryReport;      // file for peak and current memory during the run
    uint64_t memoryEvery = 0;      // also report every N frames (0 = frame 10,000 and the end)
    std::optional<int64_t> plays;  // with autoplay: stop after this many completed level plays
};

// Parses the game's command line; unusable arguments land in app.errors.
GameOptions ParseGameOptions(int argc, const char* const* argv);
std::string GameHelpText(const std::string& program);

}  // namespace hideout
