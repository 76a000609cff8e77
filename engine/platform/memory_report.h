#pragma once
// MemoryReport: writes the process's peak and current memory (see memory_usage.h) to a text file
// during a run (`--memory-report FILE`), so long soaks can show memory staying flat. One line per
// report, fields as key=value:
//   why=frame frame=10000 plays=-1 peak_kib=312340 rss_kib=309876 heap_kib=28410 objects=1520
// heap_kib is the C heap's live allocations and objects the world's scene objects, so a run can
// tell data that grows from memory the allocator keeps.
// `why` is "frame" (every `every` frames and at frame 10,000), "plays" (a count of completed level
// plays, from the program), or "end" (the last frame). `plays` is -1 when nothing counts plays.
// Figures the platform cannot read are written as "unknown".
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/world.h"

namespace hideout {

class MemoryReport : public WorldSystem {
public:
    static constexpr uint64_t kEarlyFrame = 10000;

    // `every` = 0 reports only at kEarlyFrame and the end. A file that cannot be opened is logged
    // and the report stays off.
    MemoryReport(const std::string& path, uint64_t every);
    ~MemoryReport() override;
    MemoryReport(const MemoryReport&) = delete;
    MemoryReport& operator=(const MemoryReport&) = delete;

    void OnPhase(FramePhase phase, World& world) override;
    bool IsOpen() const { return file_ != nullptr; }

    // Records that `plays` level plays are complete (reported at once).
    void PlaysCompleted(World& world, int64_t plays);
    // The last line; later calls write nothing.
    void End(World& world);

private:
    void Write(const World& world, const char* why);

    std::FILE* file_ = nullptr;
    uint64_t every_ = 0;
    int64_t plays_ = -1;
    bool ended_ = false;
};

}  // namespace hideout
