#pragma once
// The command-line options every program shares (window or headless, how long to run, seed, data
// and content directories, trace, screenshots, size). A program adds its own through a parser of
// its own options, and writes its own --help text.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace hideout {

struct ScreenshotRequest {
    std::string path;
    double atSeconds = 0.0;  // on the world's clock
};

struct AppOptions {
    bool help = false;
    bool headless = false;
    std::optional<int64_t> frames;  // stop after this many frames
    std::optional<double> seconds;  // stop after this much time on the world's clock
    uint64_t seed = 0;              // used when seedGiven (0 too); otherwise the run seeds from the time
    bool seedGiven = false;
    std::string dataDir;     // default: the user's data directory (XDG)
    std::string contentDir;  // default: the built-in content path
    std::string trace;
    std::vector<ScreenshotRequest> screenshots;
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    std::string quality;              // render quality (RenderQuality::Parse); empty = settings file or auto
    bool uncapped = false;            // a window runs frames back to back, without the 60 fps pacing
    std::vector<std::string> errors;  // unusable arguments, reported by the program
};

// What a program's own option parser gets for one argument the shared options do not know.
class OptionArguments {
public:
    OptionArguments(int argc, const char* const* argv, int& index, std::vector<std::string>& errors)
        : argc_(argc), argv_(argv), index_(index), errors_(errors) {}

    // The option being read ("--plays").
    std::string Option() const { return argv_[index_]; }
    // The argument after the option, taken; "" with the error "<option> needs <what>" when there
    // is none.
    std::string Value(const char* what) {
        if (index_ + 1 >= argc_) {
            // emplace_back, not push_back: GCC 12 at -O3 with the precompiled header warns falsely
            // (-Warray-bounds) on pushing string temporaries here.
            errors_.emplace_back(Option() + " needs " + what);
            return {};
        }
        return argv_[++index_];
    }
    // Built in place from the text: GCC 12 warns falsely (-Warray-bounds) on moving a string
    // temporary into the list.
    void Error(const char* message) { errors_.emplace_back(message); }

private:
    int argc_;
    const char* const* argv_;
    int& index_;
    std::vector<std::string>& errors_;
};

// Reads one of the program's own options; false when it is not one of them either.
using ProgramOptionParser = std::function<bool(OptionArguments& arguments)>;

// Parses argv: the shared options into the result, every other option through `programOptions`;
// an option neither knows is an error ("unknown option --x").
AppOptions ParseAppOptions(int argc, const char* const* argv, const ProgramOptionParser& programOptions = {});

// A whole number, or a decimal number for floating-point T; false for anything else.
template <class T>
bool ParseOptionNumber(const std::string& s, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        char* end = nullptr;
        out = T(std::strtod(s.c_str(), &end));
        return end && *end == '\0' && !s.empty();
    } else {
        auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        return r.ec == std::errc() && r.ptr == s.data() + s.size();
    }
}

// $XDG_DATA_HOME/<program> (when absolute), or ~/.local/share/<program>; created when missing.
std::string DefaultDataDir(const std::string& program);

}  // namespace hideout
