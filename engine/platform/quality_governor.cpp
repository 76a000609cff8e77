/*
 * Gathers busy times into windows and judges each by its median, moving between levels through
 * Change, which restarts the warm-up and the window. Level 0 is the best, so stepping down raises
 * the index. The per-level vectors keep what earlier moves taught.
 */
#include "engine/platform/quality_governor.h"

#include <algorithm>

namespace hideout {

QualityGovernor::QualityGovernor(int levels, Settings settings)
    : settings_(settings),
      levels_(std::max(1, levels)),
      skip_(settings.startWarmUp),
      blockedUntil_(size_t(levels_), 0),
      retry_(size_t(levels_), 0),
      dearer_(size_t(levels_), 1.0) {
    // Keeps count_ within frames_, which has kMaxWindow entries.
    settings_.window = std::clamp(settings_.window, 1, kMaxWindow);
}

bool QualityGovernor::Change(int to) {
    level_ = to;
    roomWindows_ = 0;
    heldSince_ = windowIndex_;
    skip_ = settings_.changeWarmUp;
    count_ = 0;
    return true;
}

bool QualityGovernor::Frame(double busySeconds) {
    if (skip_ > 0) {
        --skip_;
        return false;
    }
    frames_[count_] = busySeconds;
    if (++count_ < settings_.window) return false;
    std::nth_element(frames_, frames_ + count_ / 2, frames_ + count_);
    lastMedian_ = frames_[count_ / 2];
    count_ = 0;
    ++windowIndex_;
    if (leftFrom_ >= 0) {
        // A higher level is never taken to be cheaper than the one below it.
        if (lastMedian_ > 0.0) dearer_[size_t(leftFrom_)] = std::max(1.0, leftMedian_ / lastMedian_);
        leftFrom_ = -1;
    }
    if (windowIndex_ - heldSince_ >= settings_.holdWindows) retry_[size_t(level_)] = 0;
    const double budget = settings_.budget;
    if (lastMedian_ > budget * settings_.downAbove) {
        if (level_ + 1 >= levels_) return false;
        int& wait = retry_[size_t(level_)];
        // By default the waits run 8, 16, 32, 64, then 120 windows.
        wait = wait ? std::min(wait * 2, settings_.holdWindows) : settings_.retryWindows;
        blockedUntil_[size_t(level_)] = windowIndex_ + wait;
        leftFrom_ = level_;
        leftMedian_ = lastMedian_;
        return Change(level_ + 1);
    }
    if (lastMedian_ < budget * settings_.upBelow && level_ > 0) {
        const int up = level_ - 1;
        const bool fits = lastMedian_ * dearer_[size_t(up)] < budget * settings_.upFit;
        if (++roomWindows_ >= settings_.upWindows && windowIndex_ >= blockedUntil_[size_t(up)] && fits)
            return Change(up);
        return false;
    }
    roomWindows_ = 0;
    return false;
}

}  // namespace hideout
