// hideout-balance: plays every asked level in every asked mode many times headless, with the bot
// as the player and fixed seeds, and prints the bot's win rate, mean catches, mean rescues and
// mean time of the first catch per level and mode (docs/balance.md).
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/content_location.h"
#include "game/alternative/bot/balance_play.h"
#include "game/balance/balance_run.h"

using namespace hideout;

namespace {

// Filled by Parse, then adjusted in main. A zero in jobs, duration or topSpeed means the option
// was not given, and Parse refuses zero as a typed value for each of them.
struct Options {
    int plays = 200;
    int firstLevel = 1;
    int lastLevel = 12;
    std::vector<GameMode> modes{GameMode::Hide, GameMode::Seek};
    int jobs = 0;  // 0: one per processor
    uint64_t seed = 1;
    bool markdown = false;
    bool verbose = false;
    std::string contentDir;
    std::string resultsPath;
    float duration = 0.0f;
    float topSpeed = 0.0f;
    bool alternative = false;
    // Tells a typed range from the default 1-12, since the alternative game plays all its levels
    // unless a range was asked for.
    bool levelsGiven = false;
};

// The defaults and ranges in this text are written by hand, so a change in Options or in Parse's
// checks has to be repeated here.
const char* kHelp =
    "Usage: hideout-balance [options]\n"
    "Plays each level headless many times per mode with the bot as the player and prints,\n"
    "per level and mode, the win rate, mean catches, mean rescues and mean first-catch time.\n"
    "  --alternative    play the alternative game's levels (with its own bot)\n"
    "  --plays N        plays per level and mode (default 200)\n"
    "  --levels A-B     levels to play, e.g. 1-12 or 4 (default 1-12; the alternative game: all)\n"
    "  --modes LIST     hide, seek or hide,seek (default hide,seek)\n"
    "  --jobs J         worker processes (default: the number of processors)\n"
    "  --seed BASE      play i of a level and mode uses seed BASE + i (default 1)\n"
    "  --content DIR    content directory (default: share/hideout beside the program's folder,\n"
    "                   else the source tree's content/)\n"
    "  --markdown       print a Markdown table\n"
    "  --results FILE   also write one line per play (see docs/balance.md)\n"
    "  --duration S     tuning: play every level for S seconds instead of its own duration\n"
    "  --top-speed V    tuning: full deflection of the joystick runs the player's character at\n"
    "                   V units/s (4.2..10, within the character's cap) instead of the game's own\n"
    "  --verbose        keep the game's log lines on stderr\n";

// Accepts the text only if the whole of it is one decimal number: "12x" leaves end at the x, and
// an empty string leaves end at text. errno is cleared first because strtoll sets it on overflow
// but does not reset it on success. `out` is written even when the result is false.
bool ParseInt(const char* text, long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0';
}

// Returns false after printing what was wrong, and main then adds the hint and exits with 2. The
// error returns use the comma operator: fprintf runs, its result is dropped and false is returned.
bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument as the option's value and moves the loop's own i past it, so the
        // value is not read as an option in the next round. Call it once per option.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                return nullptr;
            }
            return argv[++i];
        };
        long long n = 0;
        if (a == "--help" || a == "-h") {
            std::printf("%s", kHelp);
            // Help ends the program here, so arguments after it are not checked.
            std::exit(0);
        } else if (a == "--plays") {
            const char* v = value();
            if (!v || !ParseInt(v, n) || n < 1)
                return std::fprintf(stderr, "--plays needs a whole number >= 1\n"), false;
            o.plays = int(n);
        } else if (a == "--levels") {
            const char* v = value();
            if (!v) return false;
            const std::string s = v;
            const auto dash = s.find('-');
            long long lo = 0, hi = 0;
            // "4" has no dash and gives lo = hi = 4; "3-7" gives 3 and 7. "-5" splits into an
            // empty left part, which ParseInt refuses.
            const bool ok = dash == std::string::npos
                                ? ParseInt(s.c_str(), lo) && (hi = lo, true)
                                : ParseInt(s.substr(0, dash).c_str(), lo) && ParseInt(s.substr(dash + 1).c_str(), hi);
            if (!ok || lo < 1 || hi < lo || hi > 1000)
                return std::fprintf(stderr, "--levels needs A-B with 1 <= A <= B, or one level\n"), false;
            o.firstLevel = int(lo);
            o.lastLevel = int(hi);
            o.levelsGiven = true;
        } else if (a == "--modes") {
            const char* v = value();
            if (!v) return false;
            // The given list replaces the default pair instead of adding to it.
            o.modes.clear();
            std::string s = v;
            size_t start = 0;
            // With "hide,seek" (9 characters) the first comma is at 4, so start becomes 5; the
            // next search finds none, takes the end, 9, and start becomes 10, which ends the loop.
            // The <= lets an empty list or a trailing comma produce an empty name, which is
            // refused. A mode named twice is kept twice.
            while (start <= s.size()) {
                const size_t comma = std::min(s.find(',', start), s.size());
                const std::string m = s.substr(start, comma - start);
                if (m == "hide")
                    o.modes.push_back(GameMode::Hide);
                else if (m == "seek")
                    o.modes.push_back(GameMode::Seek);
                else
                    return std::fprintf(stderr, "--modes: unknown mode '%s' (hide or seek)\n", m.c_str()), false;
                start = comma + 1;
            }
        } else if (a == "--jobs") {
            const char* v = value();
            if (!v || !ParseInt(v, n) || n < 1 || n > 256) return std::fprintf(stderr, "--jobs needs 1..256\n"), false;
            o.jobs = int(n);
        } else if (a == "--seed") {
            const char* v = value();
            if (!v || !ParseInt(v, n) || n < 0)
                return std::fprintf(stderr, "--seed needs a whole number >= 0\n"), false;
            o.seed = uint64_t(n);
        } else if (a == "--content") {
            const char* v = value();
            if (!v) return false;
            o.contentDir = v;
        } else if (a == "--results") {
            const char* v = value();
            if (!v) return false;
            o.resultsPath = v;
        } else if (a == "--duration") {
            const char* v = value();
            char* end = nullptr;
            const double d = v ? std::strtod(v, &end) : 0.0;
            // The range test is written as a negated "inside" so that "nan", which strtod accepts,
            // is refused too: every comparison with it is false.
            if (!v || end == v || *end != '\0' || !(d >= 1.0 && d <= 3600.0))
                return std::fprintf(stderr, "--duration needs seconds in 1..3600\n"), false;
            o.duration = float(d);
        } else if (a == "--top-speed") {
            const char* v = value();
            char* end = nullptr;
            const double speed = v ? std::strtod(v, &end) : 0.0;
            if (!v || end == v || *end != '\0' || !(speed >= 4.2 && speed <= 10.0))
                return std::fprintf(stderr, "--top-speed needs units/s in 4.2..10\n"), false;
            o.topSpeed = float(speed);
        } else if (a == "--alternative") {
            o.alternative = true;
        } else if (a == "--markdown") {
            o.markdown = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else {
            std::fprintf(stderr, "unknown option '%s'\n", a.c_str());
            return false;
        }
    }
    // Checked after the loop so that the order of the two options on the command line does not
    // matter.
    if (o.alternative && o.duration > 0.0f)
        return std::fprintf(stderr, "--duration does not apply to the alternative game\n"), false;
    return true;
}

// One play of the alternative game, reported as the main game's are.
BalancePlayResult RunAlternativePlay(const BalancePlayConfig& config) {
    // Level, mode and seed of the result are copied from the request, while the outcome comes from
    // the play. durationOverride is not passed on, in line with Parse refusing --duration for this
    // game.
    alt::BalancePlayConfig c;
    c.level = config.level;
    c.seek = config.mode == GameMode::Seek;
    c.seed = config.seed;
    c.dataDir = config.dataDir;
    c.contentDir = config.contentDir;
    c.timeLimit = config.timeLimit;
    const alt::BalancePlayResult a = alt::RunBalancePlay(c);
    BalancePlayResult r;
    r.level = config.level;
    r.mode = config.mode;
    r.seed = config.seed;
    r.finished = a.finished;
    r.win = a.win;
    r.catches = a.catches;
    r.rescues = a.rescues;
    r.firstCatch = a.firstCatch;
    r.endTime = a.endTime;
    r.duration = a.duration;
    return r;
}

// Plays every `jobs`-th entry of `plan` from `first`, writing one result line per play to `fd`.
void Work(const std::vector<BalancePlayConfig>& plan, size_t first, size_t jobs, int fd, const std::string& scratch,
          bool alternative) {
    // Striding splits the plan without any talk between workers: with 3 jobs, worker 1 plays
    // entries 1, 4, 7 and so on. It also spreads every level and mode over the workers.
    for (size_t i = first; i < plan.size(); i += jobs) {
        BalancePlayConfig config = plan[i];
        // The plan carries no data directory; each worker puts in its own, so processes running at
        // once do not share one.
        config.dataDir = scratch;
        const BalancePlayResult result = alternative ? RunAlternativePlay(config) : RunBalancePlay(config);
        const std::string line = BalanceResultToLine(result) + "\n";
        size_t done = 0;
        // write may take only part of the line, so the rest is sent from where it stopped. Any
        // failure but an interrupted call ends the worker's plays early; the parent notices by the
        // number of results.
        while (done < line.size()) {
            const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            done += size_t(n);
        }
    }
}

}  // namespace

// Builds the full list of plays, forks workers that each play a share and send text lines back
// through a pipe, then gathers the lines into one table. Exits with 2 for bad options, and with 1
// when a step fails or plays are missing.
int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr, "Try 'hideout-balance --help'.\n");
        return 2;
    }
    if (!o.verbose) Log::SetConsoleLevel(LogLevel::Warning);
    o.contentDir = ResolveContentDir(o.contentDir);
    if (o.alternative) {
        const int levels = alt::BalanceLevelCount(o.contentDir);
        if (levels < 1) return std::fprintf(stderr, "the alternative game has no level scenes\n"), 1;
        if (!o.levelsGiven) o.firstLevel = 1;
        // A typed range is cut to the levels that exist: with 5 levels, 3-9 becomes 3-5, while 7-9
        // leaves first 7 above last 5 and is an error.
        o.lastLevel = o.levelsGiven ? std::min(o.lastLevel, levels) : levels;
        if (o.firstLevel > o.lastLevel)
            return std::fprintf(stderr, "--levels: the alternative game has %d levels\n", levels), 2;
    }

    // Every level and mode gets the same seeds, by default 1 to 200, and they are fixed here,
    // before the split, so the number of jobs does not change which seeds are played. The defaults
    // make 12 x 2 x 200 = 4800 entries.
    std::vector<BalancePlayConfig> plan;
    for (int level = o.firstLevel; level <= o.lastLevel; ++level)
        for (GameMode mode : o.modes)
            for (int i = 0; i < o.plays; ++i) {
                BalancePlayConfig c;
                c.level = level;
                c.mode = mode;
                c.seed = o.seed + uint64_t(i);
                c.contentDir = o.contentDir;
                c.durationOverride = o.duration;
                c.topSpeed = o.topSpeed;
                plan.push_back(c);
            }
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    size_t jobs = o.jobs > 0 ? size_t(o.jobs) : std::max(1u, std::thread::hardware_concurrency());
    // With no more workers than plays, each worker has at least one entry. The plan cannot be
    // empty, as Parse demands at least one play, level and mode.
    jobs = std::min(jobs, plan.size());

    // Uses the parent's process id, taken before any fork; the worker's index added below keeps
    // the directories apart.
    const std::string scratchBase =
        (std::filesystem::temp_directory_path() / ("hideout-balance-" + std::to_string(::getpid()))).string();
    std::vector<pid_t> children;
    std::vector<int> pipes;
    for (size_t j = 0; j < jobs; ++j) {
        int fds[2];
        if (::pipe(fds) != 0) {
            std::perror("pipe");
            return 1;
        }
        // Text still in the stdio buffers would be copied into the child by fork and printed
        // twice.
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid < 0) {
            std::perror("fork");
            return 1;
        }
        if (pid == 0) {
            ::close(fds[0]);
            // The child inherits the read ends of the workers started before it and has no use for
            // them.
            for (int fd : pipes) ::close(fd);
            Work(plan, j, jobs, fds[1], scratchBase + "-" + std::to_string(j), o.alternative);
            ::close(fds[1]);
            // _exit skips the exit handlers and static destructors that the child inherited from
            // the parent, and it does not flush stdio, so that is done by hand.
            std::fflush(nullptr);
            ::_exit(0);
        }
        ::close(fds[1]);
        // The parent's copy of the write end is closed by now, so later children do not inherit it
        // and the pipe reports its end once this worker is done.
        children.push_back(pid);
        pipes.push_back(fds[0]);
    }

    // Read every worker's lines (one pipe after another: a worker blocks only once its pipe is
    // full, and the pipes are drained in turn until all are closed).
    std::vector<BalancePlayResult> results;
    // Holds the unfinished last line of each pipe, since a read can stop in the middle of one.
    std::vector<std::string> pending(pipes.size());
    size_t open = pipes.size();
    std::vector<bool> closed(pipes.size(), false);
    char buffer[4096];
    while (open > 0) {
        fd_set set;
        // select overwrites the set with the pipes that are ready, so it is rebuilt each round
        // from those still open.
        FD_ZERO(&set);
        int top = -1;
        for (size_t j = 0; j < pipes.size(); ++j)
            if (!closed[j]) {
                FD_SET(pipes[j], &set);
                top = std::max(top, pipes[j]);
            }
        if (::select(top + 1, &set, nullptr, nullptr, nullptr) < 0) {
            if (errno == EINTR) continue;
            std::perror("select");
            break;
        }
        for (size_t j = 0; j < pipes.size(); ++j) {
            if (closed[j] || !FD_ISSET(pipes[j], &set)) continue;
            const ssize_t n = ::read(pipes[j], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            // Zero means the worker has closed its end; an error is treated the same, so that the
            // loop still comes to an end.
            if (n <= 0) {
                closed[j] = true;
                ::close(pipes[j]);
                --open;
                continue;
            }
            pending[j].append(buffer, size_t(n));
            size_t nl;
            // One read can complete several lines or none: "a\nbc" yields "a" and keeps "bc" for
            // the next read. A line that does not parse is dropped and shows up as a missing play.
            while ((nl = pending[j].find('\n')) != std::string::npos) {
                BalancePlayResult r;
                if (BalanceResultFromLine(pending[j].substr(0, nl), r)) results.push_back(r);
                pending[j].erase(0, nl + 1);
            }
        }
        // The carriage return rewrites one progress line, on stderr so that stdout holds only the
        // table.
        std::fprintf(stderr, "\r%zu / %zu plays", results.size(), plan.size());
    }
    std::fprintf(stderr, "\n");
    int failed = 0;
    // Workers are waited for after the reading, because one blocked on a full pipe would never
    // exit.
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A worker killed by a signal has no exit status, so WIFEXITED is asked first and such a
        // worker counts as failed.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
    }
    if (failed) std::fprintf(stderr, "%d worker(s) failed\n", failed);
    if (results.size() != plan.size())
        std::fprintf(stderr, "only %zu of %zu plays reported\n", results.size(), plan.size());

    if (!o.resultsPath.empty()) {
        if (FILE* f = std::fopen(o.resultsPath.c_str(), "w")) {
            for (const BalancePlayResult& r : results) std::fprintf(f, "%s\n", BalanceResultToLine(r).c_str());
            std::fclose(f);
        } else {
            std::fprintf(stderr, "cannot write '%s'\n", o.resultsPath.c_str());
        }
    }
    // Taken before results is moved into the summary, after which its size can no longer be relied
    // on for the exit code.
    const size_t reported = results.size();
    std::printf("%s", FormatBalanceTable(SummariseBalance(std::move(results)), o.markdown).c_str());
    return failed || reported != plan.size() ? 1 : 0;
}
