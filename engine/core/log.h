#pragma once
// The engine's log: every line goes to stderr and, once a file is opened, to the log file in the
// data directory. Str() builds a message from any streamable values.
//
// Messages may quote outside data, so both are bounded: a line longer than kMaxLineBytes is cut
// (saying how much), and the file is rotated once it passes kMaxFileBytes (the full file becomes
// FILE.1, replacing the one before, and FILE starts empty).
#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>

namespace hideout {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static constexpr size_t kMaxLineBytes = 4096;
    static constexpr size_t kMaxFileBytes = size_t(8) << 20;

    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // Opens (appends to) the log file; an empty path closes it. `maxBytes` (tests) replaces
    // kMaxFileBytes as the size at which it is rotated.
    static void OpenFile(const std::string& path, size_t maxBytes = kMaxFileBytes);
    // Lines below this level are not written to stderr (the file still gets them).
    static void SetConsoleLevel(LogLevel level);
    // Number of warnings and errors written so far; soak runs and tests read it.
    static int ProblemCount();
};

template <class... A>
std::string Str(A&&... parts) {
    std::ostringstream s;
    (s << ... << parts);
    return s.str();
}

}  // namespace hideout
