#pragma once
// TraceCapture: while it lives (as a fixture member), the event trace keeps its lines in memory
// so a test can read what the game traced; it counts lines by event name.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/trace.h"

namespace hideout::test {

class TraceCapture {
public:
    TraceCapture() {
        Trace::KeepInMemory(true);
        Trace::ClearMemory();
    }
    ~TraceCapture() {
        Trace::KeepInMemory(false);
        Trace::ClearMemory();
    }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    const std::vector<std::string>& Lines() const { return Trace::Lines(); }
    // How many lines have "event" equal to `event`.
    int Count(std::string_view event) const {
        const std::string key = "\"event\":\"" + std::string(event) + "\"";
        return int(std::count_if(Lines().begin(), Lines().end(),
                                 [&](const std::string& l) { return l.find(key) != std::string::npos; }));
    }
};

}  // namespace hideout::test
