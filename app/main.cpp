// The Hideout program: parses the shared options, then runs the game loop.
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/app_options.h"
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

    WorldSettings settings;
    settings.seed = options.seedGiven ? options.seed
                                      : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    settings.virtualClock = options.headless;
    settings.dataDir = options.dataDir;
    settings.contentDir = options.contentDir;
    World world(settings);
    world.screen.width = options.width;
    world.screen.height = options.height;

    StartGame(world, options);
    const double frame = 1.0 / 60.0;
    while (!world.QuitRequested()) {
        if (options.frames && int64_t(world.time.frameCount) >= *options.frames) break;
        if (options.seconds && world.time.RealtimeSinceStartup() >= *options.seconds) break;
        world.Step(frame);
    }
    world.SendApplicationQuit();
    Log::Info(Str("Stopped after ", world.time.frameCount, " frames"));
    return 0;
}
