#pragma once
// A private directory for one fuzzing process (several run side by side with -jobs), removed at
// exit, for loaders that only read files.
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace hideout::fuzz {

inline const std::string& ProcessDir() {
    // Never destroyed, so the exit handler that removes the directory can still read its name.
    static const std::string* dir = [] {
        const auto base = std::filesystem::temp_directory_path() / ("hideout-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(base);
        auto* name = new std::string(base.string());
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ProcessDir(), ec);
        });
        return name;
    }();
    return *dir;
}

// Writes `size` bytes to `name` in the process directory and returns its path.
inline std::string WriteInput(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = ProcessDir() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return path;
}

// Stops the run with a report: a property the loader promises did not hold.
#define FUZZ_CHECK(cond)                                                                  \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)

}  // namespace hideout::fuzz

#include "engine/core/log.h"

namespace hideout::fuzz {

// Loaders log every problem they find; at tens of thousands of inputs a second that console
// output would be most of the run, so it is turned off above the highest level.
inline void QuietLog() { Log::SetConsoleLevel(static_cast<LogLevel>(static_cast<int>(LogLevel::Error) + 1)); }

}  // namespace hideout::fuzz
