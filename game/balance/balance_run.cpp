/*
 * Plays a level without a display on a virtual clock and condenses many such plays into a balance
 * table. RunBalancePlay() builds a whole game world, lets the autoplay bot play one round and
 * reads the outcome back from the trace kept in memory. SummariseBalance() groups results by level
 * and mode, and FormatBalanceTable() prints the rows; two further functions carry a result as a
 * line of text and back. A play resets and uses process-wide state, the trace included, so plays
 * in one process must run one after another.
 */
#include "game/balance/balance_run.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/services/services.h"
#include "engine/ui/joystick.h"
#include "game/bot/autoplay_bot.h"
#include "game/characters/hider.h"
#include "game/characters/player_controller.h"
#include "game/characters/seeker.h"
#include "game/flow/character_manager.h"
#include "game/flow/game_flow.h"
#include "game/flow/level_controller.h"
#include "game/layout/game_layout.h"
#include "game/monetization/ad_manager.h"
#include "game/monetization/remote_config_control.h"
#include "game/profile/user_data.h"
#include "game/screens/play_view.h"

namespace hideout {
namespace {

constexpr double kFrame = 1.0 / 60.0;  // the headless program's frame

// Clears the process-wide state one game leaves behind, so that each play starts as a fresh
// program would.
void ResetGameStatics() {
    UserData::Unload();
    AdManager::ResetStatics();
    RemoteConfigControl::ResetStatics();
}

// Takes the events in trace order and counts times from the first "countdown_end": with that at
// 3.5 and a "caught" at 10.0, firstCatch becomes 6.5. Catches before the countdown ends are
// ignored. A negative time in the result means "not set yet", so the first value found stays.
void ReadTrace(BalancePlayResult& r) {
    double countdownEnd = -1.0;
    for (const std::string& text : Trace::Lines()) {
        // With exceptions switched off, a malformed line yields a discarded value, which the next
        // check skips.
        const auto line = nlohmann::json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object()) continue;
        const std::string event = line.value("event", "");
        const double t = line.value("t", 0.0);
        if (event == "countdown_end" && countdownEnd < 0.0) {
            countdownEnd = t;
        } else if (event == "caught" && countdownEnd >= 0.0) {
            if (r.firstCatch < 0.0f) r.firstCatch = float(t - countdownEnd);
            // A catch with count 3 fills reachedCount[2]. A missing count reads as 0 and fills
            // nothing, as does one above 6, which keeps the index within the six entries.
            const int count = line.value("count", 0);
            if (count >= 1 && count <= 6 && r.reachedCount[count - 1] < 0.0f)
                r.reachedCount[count - 1] = float(t - countdownEnd);
        } else if (event == "outcome" && !r.finished) {
            // The first outcome settles the result. Without a countdown end it still counts, but
            // endTime is left as it was.
            r.finished = true;
            if (countdownEnd >= 0.0) r.endTime = float(t - countdownEnd);
            r.win = line.value("result", "") == "win";
            r.catches = line.value("caught", 0);
            r.rescues = line.value("rescued", 0);
        }
    }
}

}  // namespace

// The result's finished flag is set only by an outcome event in the trace, so a play whose level
// never loads, or that runs into the time limit, still returns a result, just without that flag
// being set here.
BalancePlayResult RunBalancePlay(const BalancePlayConfig& config) {
    BalancePlayResult r;
    r.level = config.level;
    r.mode = config.mode;
    r.seed = config.seed;

    std::error_code ec;
    if (!config.dataDir.empty()) {
        // Everything under dataDir is deleted here and again at the end, so it must be a directory
        // used for nothing else; an empty path skips both. The overloads taking ec report a
        // failure there instead of throwing.
        std::filesystem::remove_all(config.dataDir, ec);
        std::filesystem::create_directories(config.dataDir, ec);
    }
    ResetGameStatics();
    // Switched on before the world is built, so events from its set-up are kept too, and cleared
    // so that lines of an earlier play cannot be read as this one's.
    Trace::KeepInMemory(true);
    Trace::ClearMemory();
    {
        // The inner scope destroys the world before the trace is read and the statics are reset,
        // so what the game traces while quitting still counts and no live world loses its state.
        WorldSettings settings;
        settings.seed = config.seed;
        settings.virtualClock = true;
        settings.dataDir = config.dataDir;
        settings.contentDir = config.contentDir;
        auto world = std::make_unique<World>(settings);
        World& w = *world;
        w.screen.width = 540;
        w.screen.height = 960;
        // The engine systems of a headless program: the null renderer, then silent audio.
        w.AddSystem<RenderSystem>();
        w.AddSystem<AudioSystem>(true);
        Services::Install(w, ServicesOptions{});
        GameSceneRefs refs = BuildGameScene(w);
        GameFlow* flow = refs.flow;
        if (!flow || flow->levelTemplates.empty()) {
            Log::Error("balance: the game scene has no playable level");
        } else {
            // Another top speed: the play joystick's scale worked out as the game works out its own.
            if (config.topSpeed > 0.0f)
                if (PlayView* play = flow->playView.Get())
                    if (Joystick* stick = play->joystick.Get())
                        stick->scale = config.topSpeed / PlayerController::kSpeedPerUnit / stick->radius;
            // The profile starts fresh at the asked level; the flow loads the level it names.
            UserData::Load(false);
            if (UserData::current) UserData::current->level = config.level;
            // Its own random source seeded from the world's, as the program's --autoplay does.
            auto& bot = w.AddSystem<AutoplayBot>(uint64_t(w.random.NextU32()) * 2654435761u + 1u);
            bot.playScreens = false;
            bot.choices.carelessPlay = 0.0f;

            // Loading gets at most 60 s of virtual time, about 3600 frames. Running out is not an
            // error yet: the checks on levelInstance below deal with a level that never came.
            double t = 0.0;
            // The loading screen, then the start screen of the asked level.
            while (t < 60.0 && !(flow->levelInstance && !flow->Play().IsPlaying())) {
                w.Step(kFrame);
                t += kFrame;
            }
            if (LevelController* level = flow->levelInstance.Get()) {
                // Overridden before the round is started below, then read back, so that r.duration
                // is the length really set on the level.
                if (config.durationOverride > 0.0f) level->duration = config.durationOverride;
                r.duration = level->duration;
            }
            r.minCatches = flow->Play().MinCatches();
            if (flow->levelInstance) {
                if (config.mode == GameMode::Hide)
                    flow->OnPlayModeHide();
                else
                    flow->OnPlayModeSeek();
                // Counted afresh, so the time spent loading does not eat into the round: after 12
                // s of loading, a limit of 90 s is still 90 s.
                t = 0.0;
                while (t < config.timeLimit && !flow->Play().IsDecided()) {
                    w.Step(kFrame);
                    t += kFrame;
                }
                if (CharacterManager* roster = flow->characterManager.Get()) {
                    // In Seek the seeker's end position is recorded, otherwise the first hider's;
                    // an empty roster leaves endX and endZ untouched.
                    Character* self = config.mode == GameMode::Seek ? static_cast<Character*>(roster->seeker.Get())
                                      : roster->hiders.empty()      ? nullptr
                                                                    : roster->hiders[0].Get();
                    if (self) {
                        // Relative to the level's own position: x = 105 in a level placed at 100
                        // gives endX = 5.
                        const vec3 at = self->GetTransform().Position() - flow->levelPosition;
                        r.endX = at.x;
                        r.endZ = at.z;
                    }
                }
                if (!flow->Play().IsDecided())
                    Log::Warning(Str("balance: level ", config.level, " (", GameModeText(config.mode), ") seed ",
                                     config.seed, " reached no outcome in ", config.timeLimit, " s"));
            } else {
                Log::Error(Str("balance: level ", config.level, " was not loaded"));
            }
        }
        w.SendApplicationQuit();
    }
    ReadTrace(r);
    Trace::KeepInMemory(false);
    Trace::ClearMemory();
    ResetGameStatics();
    if (!config.dataDir.empty()) std::filesystem::remove_all(config.dataDir, ec);
    return r;
}

// A play lands in exactly one of unfinished, wins and losses, so the three add up to plays.
void BalanceStats::Add(const BalancePlayResult& r) {
    ++plays;
    if (!r.finished)
        ++unfinished;
    else if (r.win)
        ++wins;
    else
        ++losses;
    catchSum += r.catches;
    rescueSum += r.rescues;
    // A play without a catch has a negative time and stays out of both sum and count: 10 s, none
    // and 20 s give 30 over 2 plays, not over 3.
    if (r.firstCatch >= 0.0f) {
        ++firstCatchPlays;
        firstCatchSum += r.firstCatch;
    }
    // The last positive value stands, so a play that reports 0 does not wipe out what the others
    // found.
    if (r.duration > 0.0f) duration = r.duration;
    if (r.minCatches > 0) minCatches = r.minCatches;
}

// Sorts by level, mode and seed, then cuts the sorted sequence into one row for each run of equal
// level and mode. No results give no rows.
std::vector<BalanceStats> SummariseBalance(std::vector<BalancePlayResult> results) {
    // Sorted through an index: the order of the sums then never depends on the order of arrival.
    std::vector<size_t> order(results.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t x, size_t y) {
        const BalancePlayResult& a = results[x];
        const BalancePlayResult& b = results[y];
        if (a.level != b.level) return a.level < b.level;
        if (a.mode != b.mode) return int(a.mode) < int(b.mode);
        if (a.seed != b.seed) return a.seed < b.seed;
        // std::sort promises no order among equal elements, so results with the same key fall back
        // on their input position.
        return x < y;
    });
    std::vector<BalanceStats> rows;
    for (size_t i : order) {
        const BalancePlayResult& r = results[i];
        // Comparing with the last row alone is enough because the sort put equal pairs side by
        // side: (1, Hide), (1, Hide), (1, Seek), (2, Hide) make three rows.
        if (rows.empty() || rows.back().level != r.level || rows.back().mode != r.mode) {
            rows.emplace_back();
            rows.back().level = r.level;
            rows.back().mode = r.mode;
        }
        rows.back().Add(r);
    }
    return rows;
}

// Both forms print the same nine columns, so a new column needs a change in two headers and two
// row formats.
std::string FormatBalanceTable(const std::vector<BalanceStats>& rows, bool markdown) {
    std::ostringstream out;
    char buffer[256];
    if (markdown) {
        out << "| level | mode | duration (s) | min catches | plays | win rate | mean catches | mean rescues | "
               "mean first catch (s) |\n";
        out << "|---:|---|---:|---:|---:|---:|---:|---:|---:|\n";
    } else {
        std::snprintf(buffer, sizeof buffer, "%-5s %-4s %8s %6s %6s %8s %8s %8s %12s\n", "level", "mode", "duration",
                      "need", "plays", "win", "catches", "rescues", "first catch");
        out << buffer;
    }
    for (const BalanceStats& s : rows) {
        char first[32];
        // A negative mean stands for "no catch in this row" and is printed as a dash, so it cannot
        // be taken for a time.
        if (s.MeanFirstCatch() >= 0.0)
            std::snprintf(first, sizeof first, "%.1f", s.MeanFirstCatch());
        else
            std::snprintf(first, sizeof first, "-");
        char need[16];
        // The number of catches needed is shown for Seek rows only; Hide rows, and those where it
        // is unknown, get a dash.
        if (s.mode == GameMode::Seek && s.minCatches > 0)
            std::snprintf(need, sizeof need, "%d", s.minCatches);
        else
            std::snprintf(need, sizeof need, "-");
        // In the plain form, %7.1f and the percent sign together fill the eight characters that
        // the header gives to "win".
        if (markdown)
            std::snprintf(buffer, sizeof buffer, "| %d | %s | %.0f | %s | %d | %.1f%% | %.2f | %.2f | %s |\n", s.level,
                          GameModeText(s.mode), s.duration, need, s.plays, 100.0 * s.WinRate(), s.MeanCatches(),
                          s.MeanRescues(), first);
        else
            std::snprintf(buffer, sizeof buffer, "%-5d %-4s %8.0f %6s %6d %7.1f%% %8.2f %8.2f %12s\n", s.level,
                          GameModeText(s.mode), s.duration, need, s.plays, 100.0 * s.WinRate(), s.MeanCatches(),
                          s.MeanRescues(), first);
        out << buffer;
        if (s.unfinished > 0) out << (markdown ? "\n" : "") << "  (" << s.unfinished << " plays reached no outcome)\n";
    }
    return out.str();
}

// Writes 19 fields separated by spaces, in the order BalanceResultFromLine() scans them, so the
// two formats must change together. Values are rounded on the way: times keep four decimals, the
// duration three and the end position two, so an endX of 1.234 comes back as 1.23.
std::string BalanceResultToLine(const BalancePlayResult& r) {
    char buffer[320];
    std::snprintf(buffer, sizeof buffer,
                  "%d %d %" PRIu64 " %d %d %d %d %.4f %.3f %d %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.2f %.2f", r.level,
                  int(r.mode), r.seed, int(r.finished), int(r.win), r.catches, r.rescues, double(r.firstCatch),
                  double(r.duration), r.minCatches, double(r.endTime), double(r.reachedCount[0]),
                  double(r.reachedCount[1]), double(r.reachedCount[2]), double(r.reachedCount[3]),
                  double(r.reachedCount[4]), double(r.reachedCount[5]), double(r.endX), double(r.endZ));
    return buffer;
}

// Succeeds only if all 19 fields are read. Some are scanned straight into r and the rest copied
// from locals afterwards, so after a false return r may be partly overwritten and must not be
// used.
bool BalanceResultFromLine(const std::string& line, BalancePlayResult& r) {
    int mode = 0, finished = 0, win = 0;
    uint64_t seed = 0;
    double first = -1.0, duration = 0.0, end = -1.0, k[6] = {}, x = 0.0, z = 0.0;
    if (std::sscanf(line.c_str(), "%d %d %" SCNu64 " %d %d %d %d %lf %lf %d %lf %lf %lf %lf %lf %lf %lf %lf %lf",
                    &r.level, &mode, &seed, &finished, &win, &r.catches, &r.rescues, &first, &duration, &r.minCatches,
                    &end, &k[0], &k[1], &k[2], &k[3], &k[4], &k[5], &x, &z) != 19)
        return false;
    r.endX = float(x);
    r.endZ = float(z);
    r.endTime = float(end);
    for (int i = 0; i < 6; ++i) r.reachedCount[i] = float(k[i]);
    // The counterpart of int(r.mode) in the written line; a number other than 1 is read as Hide.
    r.mode = mode == 1 ? GameMode::Seek : GameMode::Hide;
    r.seed = seed;
    r.finished = finished != 0;
    r.win = win != 0;
    r.firstCatch = float(first);
    r.duration = float(duration);
    return true;
}

}  // namespace hideout
