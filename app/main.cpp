// The Hideout program: parses its options and runs the game through the Application (window or
// headless, frame loop, screenshots).
#include <cstdio>
#include <filesystem>
#include <optional>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/memory_report.h"
#include "game/alternative/alternative_entry.h"
#include "game/alternative/bot/autoplay_bot.h"
#include "game/bot/autoplay_bot.h"
#include "game/bot/game_hooks.h"
#include "game/entry/game_entry.h"
#include "game/entry/game_options.h"

using namespace hideout;

namespace {

// Counts the bot's completed level plays for the memory report and the --plays limit. A play
// counts as completed when the bot starts the next one, so the count never includes a play cut
// off by the end of the run. Bot is the main game's bot or the alternative game's.
template <class Bot>
class PlayCounter : public WorldSystem {
public:
    explicit PlayCounter(std::optional<int64_t> limit) : limit_(limit) {}
    void OnPhase(FramePhase phase, World& world) override {
        if (phase != FramePhase::EndOfFrame) return;
        const Bot* bot = world.GetSystem<Bot>();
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

// The alternative game with the same trace, input script, monkey and autoplay options.
void StartAlternative(World& world, const GameOptions& options) {
    if (!options.memoryReport.empty()) world.AddSystem<MemoryReport>(options.memoryReport, options.memoryEvery);
    ServicesOptions services;
    services.deploymentPath = options.deployment;
    services.windowed = !options.app.headless;
    alt::StartAlternativeGame(world, services);
    HookOptions hooks;
    hooks.trace = options.app.trace;
    hooks.inputScript = options.inputScript;
    hooks.monkey = options.monkey;
    InstallGameHooks(world, hooks);
    if (options.autoplay) {
        // Seeded from the world's source as the main game's bot is.
        world.AddSystem<alt::AutoplayBot>(uint64_t(world.random.NextU32()) * 2654435761u + 1u);
        Log::Info("autoplay: the bot plays the alternative game");
        if (options.plays || !options.memoryReport.empty()) world.AddSystem<PlayCounter<alt::AutoplayBot>>(options.plays);
    }
}

}  // namespace

int main(int argc, char** argv) {
    GameOptions options = ParseGameOptions(argc, argv);
    if (options.app.help) {
        std::printf("%s", GameHelpText("hideout").c_str());
        return 0;
    }
    for (auto& e : options.app.errors) Log::Error(e);
    if (!options.app.errors.empty()) {
        std::fprintf(stderr, "Try 'hideout --help'.\n");
        return 2;
    }
    if (options.app.dataDir.empty()) options.app.dataDir = DefaultDataDir("hideout");
    std::error_code ec;
    std::filesystem::create_directories(options.app.dataDir, ec);
    Log::OpenFile(options.app.dataDir + "/hideout.log");

    Application app(options.app);
    return app.Run(
        [&options](World& world, const AppOptions&) {
            if (options.alternative) {
                StartAlternative(world, options);
                return;
            }
            StartGame(world, options);
            if (options.autoplay && (options.plays || !options.memoryReport.empty()))
                world.AddSystem<PlayCounter<AutoplayBot>>(options.plays);
        },
        [](World& world) { EndGame(world); });
}
