// The Hideout program: parses the shared options and runs the game through the Application
// (window or headless, frame loop, screenshots).
#include <cstdio>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/app_options.h"
#include "engine/platform/application.h"
#include "game/layout/game_entry.h"

using namespace hideout;

int main(int argc, char** argv) {
    AppOptions options = ParseAppOptions(argc, argv);
    if (options.help) {
        std::printf("%s", AppHelpText("hideout").c_str());
        return 0;
    }
    for (auto& e : options.errors) Log::Error(e);
    if (!options.errors.empty()) {
        std::fprintf(stderr, "Try 'hideout --help'.\n");
        return 2;
    }
    if (options.dataDir.empty()) options.dataDir = DefaultDataDir();
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    Log::OpenFile(options.dataDir + "/hideout.log");

    Application app(std::move(options));
    return app.Run(StartGame);
}
