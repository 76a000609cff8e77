/*
 * Writes one key=value line of memory figures at a time to a file opened in the constructor. The
 * frame phase, the play count and the end of the run all lead to Write, which takes a fresh sample
 * and flushes it. A null file_ keeps every path from writing, and ended_ does the same once the
 * closing line is out.
 */
#include "engine/platform/memory_report.h"

#include <cinttypes>

#include "engine/core/log.h"
#include "engine/platform/memory_usage.h"

namespace hideout {

MemoryReport::MemoryReport(const std::string& path, uint64_t every) : every_(every) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) Log::Error(Str("--memory-report: cannot write '", path, "'; no memory report"));
}

MemoryReport::~MemoryReport() {
    if (file_) std::fclose(file_);
}

void MemoryReport::OnPhase(FramePhase phase, World& world) {
    if (phase != FramePhase::EndOfFrame || !file_ || ended_) return;
    const uint64_t frame = world.time.frameCount;
    // With every_ at 4000 the lines include frames 4000, 8000, 10000 and 12000. Testing every_ > 0
    // first keeps the modulo from dividing by zero.
    if (frame == kEarlyFrame || (every_ > 0 && frame % every_ == 0)) Write(world, "frame");
}

void MemoryReport::PlaysCompleted(World& world, int64_t plays) {
    // Stored even when nothing is written now, so that later lines carry the newest count.
    plays_ = plays;
    if (file_ && !ended_) Write(world, "plays");
}

void MemoryReport::End(World& world) {
    if (!file_ || ended_) return;
    Write(world, "end");
    ended_ = true;
}

void MemoryReport::Write(const World& world, const char* why) {
    const uint64_t frame = world.time.frameCount;
    const MemoryUsage m = ReadMemoryUsage();
    char peak[24] = "unknown", rss[24] = "unknown", heap[24] = "unknown";
    if (m.peakKiB >= 0) std::snprintf(peak, sizeof peak, "%" PRId64, m.peakKiB);
    if (m.currentKiB >= 0) std::snprintf(rss, sizeof rss, "%" PRId64, m.currentKiB);
    if (m.heapKiB >= 0) std::snprintf(heap, sizeof heap, "%" PRId64, m.heapKiB);
    std::fprintf(file_, "why=%s frame=%" PRIu64 " plays=%" PRId64 " peak_kib=%s rss_kib=%s heap_kib=%s objects=%zu\n",
                 why, frame, plays_, peak, rss, heap, world.ObjectCount());
    // Flushed at once so a run that crashes or is killed still leaves its figures.
    std::fflush(file_);
}

}  // namespace hideout
