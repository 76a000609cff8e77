#pragma once
// The event trace: one JSON object per line with "t" (seconds on the world's clock since start),
// "event" and the event's fields in the order given. Off unless a file is opened (--trace FILE).
// Tests can also read the lines back from memory. A file that cannot be opened, or a write that
// fails (a full disk), is reported once in the log and the file is given up.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace hideout {

class World;

class Trace {
public:
    // Opens (truncates) the trace file; an empty path turns the file off.
    static bool Open(const std::string& path);
    static void Close();
    // Keeps every line in memory as well (tests, determinism checks).
    static void KeepInMemory(bool keep);
    static const std::vector<std::string>& Lines();
    static void ClearMemory();
    static bool Enabled();

    // Writes {"t", "event", ...fields}. `fields` must be an object (or null for none).
    static void Emit(std::string_view event, const nlohmann::ordered_json& fields = nullptr);
};

}  // namespace hideout
