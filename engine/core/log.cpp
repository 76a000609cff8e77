#include "engine/core/log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace hideout {
namespace {
std::FILE* g_file = nullptr;
LogLevel g_consoleLevel = LogLevel::Info;
int g_problems = 0;
std::mutex g_mutex;  // the audio thread and bake workers may log too

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "[info] ";
        case LogLevel::Warning:
            return "[warn] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(g_mutex);
    if (level != LogLevel::Info) ++g_problems;
    if (level >= g_consoleLevel) {
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(message.size()), message.data());
    }
    if (g_file) {
        std::fprintf(g_file, "%s%.*s\n", Prefix(level), int(message.size()), message.data());
        std::fflush(g_file);
    }
}

void Log::OpenFile(const std::string& path) {
    std::lock_guard lock(g_mutex);
    if (g_file) std::fclose(g_file);
    g_file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    if (!path.empty() && !g_file) {
        // Said here rather than through Write: the lock is held.
        ++g_problems;
        std::fprintf(stderr, "%sCannot open the log file '%s': %s; logging to stderr only\n", Prefix(LogLevel::Warning),
                     path.c_str(), std::strerror(errno));
    }
}

void Log::SetConsoleLevel(LogLevel level) { g_consoleLevel = level; }
int Log::ProblemCount() { return g_problems; }

namespace detail {
void AppendText(std::string& out, std::string_view text) { out.append(text); }
}  // namespace detail

}  // namespace hideout
