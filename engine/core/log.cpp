#include "engine/core/log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace hideout {
namespace {
std::FILE* g_file = nullptr;
std::string g_path;
size_t g_fileBytes = 0;  // size of the open file
size_t g_maxFileBytes = Log::kMaxFileBytes;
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
// Opens g_path for appending and learns its size; the lock is held.
void OpenLocked() {
    g_file = std::fopen(g_path.c_str(), "a");
    g_fileBytes = 0;
    if (!g_file) {
        // Said here rather than through Write: the lock is held.
        ++g_problems;
        std::fprintf(stderr, "%sCannot open the log file '%s': %s; logging to stderr only\n", Prefix(LogLevel::Warning),
                     g_path.c_str(), std::strerror(errno));
        return;
    }
    if (std::fseek(g_file, 0, SEEK_END) == 0)
        if (const long at = std::ftell(g_file); at > 0) g_fileBytes = size_t(at);
}

// The full file becomes FILE.1 and a new one starts; the lock is held.
void RotateLocked() {
    std::fclose(g_file);
    g_file = nullptr;
    const std::string older = g_path + ".1";
    if (std::rename(g_path.c_str(), older.c_str()) != 0)
        std::fprintf(stderr, "%sCannot rotate the log file '%s': %s\n", Prefix(LogLevel::Warning), g_path.c_str(),
                     std::strerror(errno));
    OpenLocked();
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    // Cut on a character boundary, saying how much was left out.
    char tail[64] = "";
    if (message.size() > kMaxLineBytes) {
        size_t end = kMaxLineBytes;
        while (end > 0 && (static_cast<unsigned char>(message[end]) & 0xC0) == 0x80) --end;
        std::snprintf(tail, sizeof tail, "... (%zu more bytes)", message.size() - end);
        message = message.substr(0, end);
    }
    std::lock_guard lock(g_mutex);
    if (level != LogLevel::Info) ++g_problems;
    if (level >= g_consoleLevel) {
        std::fprintf(stderr, "%s%.*s%s\n", Prefix(level), int(message.size()), message.data(), tail);
    }
    if (g_file) {
        const int n = std::fprintf(g_file, "%s%.*s%s\n", Prefix(level), int(message.size()), message.data(), tail);
        std::fflush(g_file);
        if (n > 0) g_fileBytes += size_t(n);
        if (g_fileBytes >= g_maxFileBytes) RotateLocked();
    }
}

void Log::OpenFile(const std::string& path, size_t maxBytes) {
    std::lock_guard lock(g_mutex);
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
    g_path = path;
    g_maxFileBytes = maxBytes > 0 ? maxBytes : kMaxFileBytes;
    if (!path.empty()) OpenLocked();
}

void Log::SetConsoleLevel(LogLevel level) { g_consoleLevel = level; }
int Log::ProblemCount() { return g_problems; }

namespace detail {
void AppendText(std::string& out, std::string_view text) { out.append(text); }
}  // namespace detail

}  // namespace hideout
