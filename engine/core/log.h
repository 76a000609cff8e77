#pragma once
// The engine's log: every line goes to stderr and, once a file is opened, to the log file in the
// data directory. Str() builds a message from any streamable values.
#include <sstream>
#include <string>
#include <string_view>

namespace hideout {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // Opens (appends to) the log file; an empty path closes it.
    static void OpenFile(const std::string& path);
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
