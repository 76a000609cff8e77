/*
 * Plays one level without a window, with AutoplayBot at the controls, and reports how the play
 * went. RunBalancePlay builds a fresh world, steps it until the trace shows an outcome or time
 * runs out, and then ReadTrace turns the recorded events into the result. The trace memory and the
 * statics are shared by the whole process, so plays must run one after another.
 */
#include "game/alternative/bot/balance_play.h"

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/preferences_store.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/services/services.h"
#include "game/alternative/alternative_entry.h"
#include "game/alternative/bot/autoplay_bot.h"
#include "game/alternative/config/game_model.h"
#include "game/alternative/level/scene_catalogue.h"
#include "game/monetization/ad_manager.h"
#include "game/monetization/remote_config_control.h"

namespace hideout::alt {
namespace {

constexpr double kFrame = 1.0 / 60.0;  // the headless program's frame

// The process-wide state one game leaves behind, cleared so each play starts as a fresh program.
void ResetStatics() {
    AdManager::ResetStatics();
    RemoteConfigControl::ResetStatics();
}

void ReadTrace(BalancePlayResult& r) {
    double released = -1.0;
    for (const std::string& text : Trace::Lines()) {
        // With exceptions turned off, a malformed line comes back as discarded and is skipped.
        const auto line = nlohmann::json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object()) continue;
        const std::string event = line.value("event", "");
        const double t = line.value("t", 0.0);
        if (event == "alt_level_loaded") {
            r.duration = line.value("duration", 0.0f);
        } else if (event == "alt_control" && released < 0.0) {
            released = t;
        } else if (event == "alt_caught" && released >= 0.0 && r.firstCatch < 0.0f) {
            r.firstCatch = float(t - released);
        } else if (event == "alt_outcome" && !r.finished) {
            // Only the first outcome counts. Without an earlier alt_control there is no start to
            // measure from, so endTime keeps its initial value.
            r.finished = true;
            if (released >= 0.0) r.endTime = float(t - released);
            r.win = line.value("result", "") == "win";
            r.catches = line.value("caught", 0);
            r.rescues = line.value("rescued", 0);
        }
    }
}

std::unique_ptr<World> MakeWorld(uint64_t seed, const std::string& dataDir, const std::string& contentDir) {
    WorldSettings settings;
    settings.seed = seed;
    settings.virtualClock = true;
    settings.dataDir = dataDir;
    settings.contentDir = contentDir;
    auto world = std::make_unique<World>(settings);
    world->screen.width = 540;
    world->screen.height = 960;
    return world;
}

}  // namespace

// The data directory is wiped before and after the play, so it must hold nothing worth keeping. An
// empty path skips both steps.
BalancePlayResult RunBalancePlay(const BalancePlayConfig& config) {
    BalancePlayResult r;
    std::error_code ec;
    if (!config.dataDir.empty()) {
        std::filesystem::remove_all(config.dataDir, ec);
        std::filesystem::create_directories(config.dataDir, ec);
    }
    ResetStatics();
    // Recording has to be on before the world exists, so that the level's loading events are kept
    // as well.
    Trace::KeepInMemory(true);
    Trace::ClearMemory();
    {
        // The inner block destroys the world before the trace is read and the data directory
        // removed.
        auto world = MakeWorld(config.seed, config.dataDir, config.contentDir);
        World& w = *world;
        // The engine systems of a headless program: the null renderer, then silent audio.
        w.AddSystem<RenderSystem>();
        w.AddSystem<AudioSystem>(true);
        // The stored model names the asked level; the load state starts there.
        PreferencesStore::Get(w).SetString(GameModel::kPreferenceKey, nlohmann::json{{"Level", config.level}}.dump());
        StartAlternativeGame(w, ServicesOptions{});
        // The 64-bit product cannot overflow for a 32-bit draw, so different draws give different
        // seeds, and a draw of 0 gives seed 1.
        auto& bot = w.AddSystem<AutoplayBot>(uint64_t(w.random.NextU32()) * 2654435761u + 1u);
        bot.seekChance = config.seek ? 1.0f : 0.0f;
        // The bot picks the mode on the menu; the play ends at its outcome.
        size_t seen = 0;
        bool decided = false;
        // Time counts from the world's start, menu included: a limit of 60 allows about 70
        // simulated seconds.
        for (double t = 0.0; t < config.timeLimit + 10.0 && !decided; t += kFrame) {
            w.Step(kFrame);
            const auto& lines = Trace::Lines();
            // The index carries over between frames, so each trace line is searched once.
            for (; seen < lines.size() && !decided; ++seen) decided = lines[seen].find("\"alt_outcome\"") != std::string::npos;
        }
        if (!decided)
            Log::Warning(Str("balance: level ", config.level, " (", config.seek ? "seek" : "hide", ") seed ", config.seed,
                             " reached no outcome in ", config.timeLimit, " s"));
        w.SendApplicationQuit();
    }
    ReadTrace(r);
    Trace::KeepInMemory(false);
    Trace::ClearMemory();
    ResetStatics();
    if (!config.dataDir.empty()) std::filesystem::remove_all(config.dataDir, ec);
    return r;
}

// Scene 0 is the start scene and is not counted, so 13 registered scenes give 12 levels; the lower
// bound keeps an empty catalogue at 0.
int BalanceLevelCount(const std::string& contentDir) {
    auto world = MakeWorld(1, "", contentDir);
    SceneCatalogue::Register(*world, world->ContentPath("alternative"));
    return std::max(0, world->BuildSceneCount() - 1);
}

}  // namespace hideout::alt
