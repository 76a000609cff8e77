#include "engine/services/service_timers.h"

#include <algorithm>

#include "engine/core/world.h"

namespace hideout {

double ServiceTimers::Now() const { return world_.GetClock().Now(); }

uint64_t ServiceTimers::After(double seconds, std::function<void()> fn) {
    if (!(seconds >= 0.0)) seconds = 0.0;  // NaN and negatives: as soon as possible
    const uint64_t id = nextId_++;
    entries_.push_back(Entry{id, Now() + seconds, world_.time.frameCount, std::move(fn)});
    return id;
}

void ServiceTimers::Cancel(uint64_t id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void ServiceTimers::RunDue() {
    if (entries_.empty()) return;
    const double now = Now();
    const uint64_t frame = world_.time.frameCount;
    due_.clear();
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->due <= now && it->frame < frame) {
            due_.push_back(std::move(*it));
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    // In due order, ties in scheduling order: an insertion sort is stable like std::stable_sort
    // but needs no buffer (there are seldom more than one or two).
    for (size_t i = 1; i < due_.size(); ++i)
        for (size_t j = i; j > 0 && due_[j].due < due_[j - 1].due; --j) std::swap(due_[j], due_[j - 1]);
    // Callbacks may schedule more; those land in entries_ and wait for a later frame.
    for (auto& e : due_) {
        ++ran_;
        e.fn();
    }
    due_.clear();
}

}  // namespace hideout
