// The Hideout program: parses the shared options and runs the game through the Application
// (window or headless, frame loop, screenshots).
#include <cstdio>
#include <filesystem>
#include <optional>

#include "engine/core/log.h"
#include "engine/platform/app_options.h"
#include "engine/platform/application.h"
#include "engine/platform/memory_report.h"
#include "game/alternative/alternative_entry.h"
#include "game/bot/autoplay_bot.h"
#include "game/bot/game_hooks.h"
#include "game/layout/game_entry.h"

using namespace hideout;

namespace {

// Counts the bot's completed level plays for the memory report and the --plays limit. A play
// counts as completed when the bot starts the next one, so the count never includes a play cut
// off by the end of the run.
class PlayCounter : public WorldSystem {
public:
    explicit PlayCounter(std::optional<int64_t> limit) : limit_(limit) {}
    void OnPhase(FramePhase phase, World& world) override {
        if (phase != FramePhase::EndOfFrame) return;
        const AutoplayBot* bot = world.GetSystem<AutoplayBot>();
        if (!bot) return;
        const int64_t completed = bot->levelPlaysSeen > 0 ? bot->levelPlaysSeen - 1 : 0;
        if (completed == completed_) return;
        completed_ = completed;
        if (MemoryReport* report = world.GetSystem<MemoryReport>()) report->PlaysCompleted(world, completed);
        if (limit_ && completed >= *limit_) {
            Log::Info(Str("autoplay: ", completed, " level plays completed; stopping"));
            world.RequestQuit();
        }
    }

private:
    std::optional<int64_t> limit_;
    int64_t completed_ = 0;
};

// The alternative game with the same trace, input script and monkey options. Its bot is not part
// of this build: --autoplay is reported and nobody plays.
void StartAlternative(World& world, const AppOptions& options) {
    alt::StartAlternativeGame(world, options);
    AppOptions hooks = options;
    if (hooks.autoplay) {
        Log::Warning("--autoplay: the alternative game has no bot in this build; nobody plays");
        hooks.autoplay = false;
    }
    InstallGameHooks(world, hooks);
}

}  // namespace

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
    return app.Run([](World& world, const AppOptions& opts) {
        if (opts.alternative) {
            StartAlternative(world, opts);
            return;
        }
        StartGame(world, opts);
        if (opts.autoplay && (opts.plays || !opts.memoryReport.empty())) world.AddSystem<PlayCounter>(opts.plays);
    });
}
