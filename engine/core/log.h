#pragma once
// The engine's log: every line goes to stderr and, once a file is opened, to the log file in the
// data directory. Str() builds a message from any streamable values.
//
// Messages may quote outside data, so both are bounded: a line longer than kMaxLineBytes is cut
// (saying how much), and the file is rotated once it passes kMaxFileBytes (the full file becomes
// FILE.1, replacing the one before, and FILE starts empty).
#include <cstddef>
#include <charconv>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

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

namespace detail {
// Parts Str() writes itself, exactly as a stream would: text, single characters and whole numbers
// (in decimal). Anything else (floating point, manipulators, types with operator<<) goes through
// a stream, so the text is always the stream's.
template <class T>
constexpr bool kPlainStrPart =
    std::is_convertible_v<const T&, std::string_view> || std::is_same_v<T, char> ||
    (std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, signed char> &&
     !std::is_same_v<T, unsigned char> && !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> &&
     !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>);

// A null C string, which a stream writes nothing for (and then nothing after it).
template <class T>
bool NullText(const T& part) {
    if constexpr (std::is_pointer_v<T>)
        return part == nullptr;
    else
        return false;
}

// Out of line: GCC 12 warns falsely (-Warray-bounds) on a long literal appended inline.
void AppendText(std::string& out, std::string_view text);

template <class T>
void AppendStrPart(std::string& out, const T& part) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        AppendText(out, std::string_view(part));
    } else if constexpr (std::is_same_v<T, char>) {
        out.push_back(part);
    } else {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, part);
        out.append(buf, r.ptr);
    }
}
}  // namespace detail

// Builds text from the parts as `stream << a << b ...` would; plain text and numbers skip the
// stream (making one is most of the cost of a short message).
template <class... A>
std::string Str(A&&... parts) {
    if constexpr (sizeof...(A) == 0) {
        return {};
    } else {
        if constexpr ((detail::kPlainStrPart<std::remove_cvref_t<A>> && ...)) {
            if (!(detail::NullText(parts) || ...)) {
                std::string s;
                (detail::AppendStrPart(s, parts), ...);
                return s;
            }
        }
        std::ostringstream s;
        (s << ... << parts);
        return s.str();
    }
}

}  // namespace hideout
